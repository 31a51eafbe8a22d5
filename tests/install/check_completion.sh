#!/usr/bin/env bash
# The bash completion of vedom, with bash-completion's two helpers stood in for: what a Tab
# offers after each part of a command line.
set -uo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/templates"
touch "$scratch/templates/Ведомость.frf" "$scratch/templates/Реестр.FRF" "$scratch/templates/x.txt"

_init_completion() {
  words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD
  cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD - 1]}
}
_filedir() { COMPREPLY=("files:${1:-any}"); }
complete() { :; }
# shellcheck source=/dev/null
. "$src/packaging/vedom.bash-completion"

failed=0
# expect "WORDS" "OFFERED": the last word is the one being completed.
expect() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vedom
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  local want
  want=$(printf '%s\n' $2 | sort | tr '\n' ' ')
  if [[ $got != "$want" ]]; then
    echo "FAILED: '$1' offers '$got', want '$want'"
    failed=1
  fi
}
cd "$scratch" || exit 1
expect "vedom " "check export pdf compare journal --workdir --help --version"
expect "vedom ch" "check"
expect "vedom check " "files:any"
expect "vedom check --" "--json --workdir"
expect "vedom export list.s01 --" "--to --batch --date --sign --workdir"
expect "vedom export list.s01 --to " "files:-d"
expect "vedom pdf list.s01 --template " "Ведомость Реестр"
expect "vedom pdf list.s01 -o " "files:pdf"
expect "vedom --workdir /nowhere pdf list.s01 --template " ""
expect "vedom journal " "--json --month --workdir"
expect "vedom journal --month " ""
exit $failed
