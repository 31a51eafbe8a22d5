#!/usr/bin/env bash
# Installs into a scratch prefix, then starts the desktop entry's launcher for a new user: the
# launcher must make the user's working directory from the installed example and start the
# program there (it is stopped after a moment; 124 is timeout's code for "still running").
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
echo "install check passed"
