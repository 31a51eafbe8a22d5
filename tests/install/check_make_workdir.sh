#!/usr/bin/env bash
# The first-start maker of working directories (scripts/run and the installed launcher use it):
# the diskette path it writes is the new directory's floppy folder, absolute, in the settings
# file's own code page and line ends; every other line stays; a failure leaves no directory; two
# makers of one directory at once make it once, the second waiting for the first.
set -euo pipefail
src=$1
make=$src/packaging/vedom-make-workdir
example=$src/examples/workdir
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Prints the settings line of key flop as it is in the file, CR made visible.
flop() { LC_ALL=C grep -a '^flop=' "$1/vedom.ini" | LC_ALL=C sed 's/\r$/<CR>/'; }
others() { LC_ALL=C grep -av '^flop=' "$1/vedom.ini"; }

check_made() { # DIR EXPECTED-ABSOLUTE-DIR
  local dir=$1 abs=$2
  [ -d "$dir/floppy" ] && [ -d "$dir/saved" ] && [ -f "$dir/vedom.dat" ] || fail "$dir not made"
  [ -z "$(find "$dir" -name .keep)" ] || fail "placeholders copied into $dir"
  local want
  want="flop=$(printf '%s/floppy' "$abs" | iconv -f UTF-8 -t CP1251)<CR>"
  [ "$(flop "$dir")" = "$want" ] || fail "diskette path in $dir: $(flop "$dir"), wanted $want"
  [ "$(others "$dir")" = "$(others "$example")" ] || fail "other settings changed in $dir"
}

# A Cyrillic folder with a blank, given absolute.
cyr="$scratch/Бухгалтерия 2026/vedom"
"$make" "$example" "$cyr"
check_made "$cyr" "$cyr"

# A relative name, as scripts/run gives it, through a symbolic link: the real path is written.
mkdir "$scratch/real"
ln -s "$scratch/real" "$scratch/link"
(cd "$scratch/link" && "$make" "$example" run/workdir)
check_made "$scratch/real/run/workdir" "$(cd "$scratch/real" && pwd -P)/run/workdir"

# A name windows-1251 cannot hold: the example's path stays, and the user is told.
odd="$scratch/文件/vedom"
msg=$("$make" "$example" "$odd" 2>&1)
[ "$(flop "$odd")" = "flop=floppy<CR>" ] || fail "unwritable path changed the settings"
[ -n "$msg" ] || fail "no word about the path that could not be written"

# A folder whose name is not UTF-8 (a home folder named in another code page): no windows-1251 text
# names it for the program, so the example's relative path stays, which the program takes in the
# working directory, and the user is told.
nonutf=$scratch/$'\xcf\xf0\xe8\xec\xe5\xf0'/vedom
msg=$("$make" "$example" "$nonutf" 2>&1)
[ -f "$nonutf/vedom.dat" ] || fail "no directory made in a folder named in other bytes"
[ "$(flop "$nonutf")" = "flop=floppy<CR>" ] || fail "diskette path in other bytes: $(flop "$nonutf")"
[ -n "$msg" ] || fail "no word about the path in other bytes"

# A missing example: no directory and no leftovers.
if "$make" "$scratch/none" "$scratch/failed/vedom" 2>/dev/null; then fail "missing example passed"; fi
[ ! -e "$scratch/failed/vedom" ] || fail "half-made directory left"
[ -z "$(ls -A "$scratch/failed")" ] || fail "leftovers: $(ls -A "$scratch/failed")"
# Two first starts at the same moment, in rounds: each maker succeeds, the directory is made once,
# and no second copy is left in it or beside it.
for round in $(seq 10); do
  race=$scratch/race$round/vedom
  "$make" "$example" "$race" & one=$!
  "$make" "$example" "$race" & two=$!
  wait $one || fail "round $round: the first maker failed"
  wait $two || fail "round $round: the second maker failed"
  check_made "$race" "$race"
  left=$(find "$scratch/race$round" -name '.vedom-new.*')
  [ -z "$left" ] || fail "round $round: a second copy is left: $left"
done

echo "make-workdir check passed"
