#!/usr/bin/env bash
# Installs into a scratch prefix, then starts the desktop entry's launcher for a new user: the
# launcher must make the user's working directory from the installed example and start the
# program there (it is stopped after a moment; 124 is timeout's code for "still running"). Two
# first starts at once make the directory once. A launcher that cannot go on says why in the
# program's error box, since from the menu no one reads its standard error.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
p=$scratch/prefix
for f in bin/vedom bin/vedom-launch libexec/vedom/vedom-make-workdir share/applications/vedom.desktop \
  share/icons/hicolor/32x32/apps/vedom.png share/vedom/workdir/vedom.dat \
  share/vedom/workdir/vedom.ini share/bash-completion/completions/vedom; do
  [ -e "$p/$f" ] || { echo "missing $f"; exit 1; }
done
[ -d "$p/share/vedom/workdir/templates" ] || { echo "missing templates/"; exit 1; }
grep -q "^Exec=$p/bin/vedom-launch$" "$p/share/applications/vedom.desktop" || {
  echo "desktop entry does not start the launcher"; exit 1; }
mkdir "$scratch/home"
set +e
HOME=$scratch/home XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout 3 "$p/bin/vedom-launch"
rc=$?
set -e
[ $rc = 124 ] || { echo "program ended early with $rc"; exit 1; }
wd=$scratch/home/.local/share/vedom
[ -f "$wd/vedom.dat" ] && [ -d "$wd/saved" ] && [ -d "$wd/templates" ] || {
  echo "working directory not made"; exit 1; }
[ ! -e "$wd/saved/.keep" ] || { echo "placeholder files copied"; exit 1; }
LC_ALL=C grep -aq "^flop=$wd/floppy"$'\r'"\$" "$wd/vedom.ini" || {
  echo "diskette path not the working directory's floppy folder"; exit 1; }
# Two first starts at once: both start the program, and the directory holds one copy only.
mkdir "$scratch/twice"
for _ in 1 2; do
  HOME=$scratch/twice XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout 3 "$p/bin/vedom-launch" &
done
for job in $(jobs -p); do
  set +e; wait "$job"; rc=$?; set -e
  [ $rc = 124 ] || { echo "a launcher of two at once ended with $rc"; exit 1; }
done
left=$(find "$scratch/twice" -name '.vedom-new.*')
[ -z "$left" ] || { echo "second copy left by two first starts: $left"; exit 1; }

# The error box: the launcher's child vedom-error-box, up with the reason; closed, the launcher
# ends with 1 and the reason is on standard error too; what is in the way stays as it was.
box_check() { # NAME WORDS
  local name=$1 words=$2 home=$scratch/$1 box= rc
  HOME=$home XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen "$p/bin/vedom-launch" 2>"$scratch/$name.err" &
  local launcher=$!
  for _ in $(seq 100); do
    box=$(pgrep -P "$launcher" -x vedom-error-box) && break
    kill -0 "$launcher" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$box" ] || {
    kill "$launcher" 2>/dev/null || true
    echo "$name: no error box ($(cat "$scratch/$name.err"))"; exit 1; }
  sleep 0.5
  kill -0 "$box" 2>/dev/null || { echo "$name: the box did not stay up"; exit 1; }
  tr '\0' '\n' <"/proc/$box/cmdline" | grep -q "$words" || {
    echo "$name: the box says $(tr '\0' ' ' <"/proc/$box/cmdline")"; exit 1; }
  kill "$box"
  set +e; wait "$launcher"; rc=$?; set -e
  [ $rc = 1 ] || { echo "$name: launcher ended with $rc"; exit 1; }
  grep -q "$words" "$scratch/$name.err" || { echo "$name: nothing on standard error"; exit 1; }
}
mkdir -p "$scratch/file/.local/share"
echo "my notes" >"$scratch/file/.local/share/vedom"
box_check file "лежит файл"
[ "$(cat "$scratch/file/.local/share/vedom")" = "my notes" ] || { echo "the file was changed"; exit 1; }
mkdir -p "$scratch/link/.local/share"
ln -s "$scratch/unmounted/vedom" "$scratch/link/.local/share/vedom"
box_check link "ссылка на несуществующий путь «$scratch/unmounted/vedom»"
[ -L "$scratch/link/.local/share/vedom" ] && [ ! -e "$scratch/unmounted" ] || {
  echo "the dangling link was changed"; exit 1; }
# The maker's own failure, with its reason: here a file where a folder of the path should be.
mkdir "$scratch/cannot"
echo "not a folder" >"$scratch/cannot/.local"
box_check cannot "Не удалось создать рабочий каталог программы"
grep -q "Not a directory" "$scratch/cannot.err" || { echo "the maker's reason is not given"; exit 1; }
echo "install check passed"
