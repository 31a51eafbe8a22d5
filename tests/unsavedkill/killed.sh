#!/usr/bin/env bash
# vedom on its own X display: a key typed into the grid, SIGKILL two seconds later, then the
# second start (unsaved_check) must offer the copy and save exactly what was typed. Then keys
# typed and SIGTERM at once, before any copy was due: the way out writes it.
set -euo pipefail
program=$1 check=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/setup installs it" >&2; exit 1; }
done
work=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1366x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
display=
read -r -t 30 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_STATE_HOME=$work/state HOME=$work
unset WAYLAND_DISPLAY
mkdir -p "$work/dir/saved" "$work/state"
cd "$work/dir"
printf '1|Ivanov|Ivan|Ivanovich|40817810000000000001|1500.00\r\n2|Petrova|Anna|Sergeevna|40817810000000000002|2500.50' >vedom.dat
cp vedom.dat original.dat

# Starts the program and types $1 at the end of the first row's first cell; sets pid.
start_and_type() {
  "$program" &
  pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$pid" --name 'Ведомость' | head -1)
  sleep 1
  # A click on the first row's first cell (the window is 665 by 391, its grid where the layout
  # puts it) gives it the focus with its editor open; the keys go where the focus is.
  xdotool mousemove --window "$window" 60 59 click 1
  sleep 0.5
  xdotool key End
  xdotool type --delay 50 "$1"
  xdotool key Return
}

start_and_type 77
sleep 2
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true

copies=("$XDG_STATE_HOME"/vedom/unsaved/*.dat)
[ -f "${copies[0]}" ] || { echo "no copy of the typed list" >&2; exit 1; }
line=$("$check" "$work/restored.dat") || { echo "the second start offered nothing" >&2; exit 1; }
echo "$line"
[[ $line == "Несохранённый список от "*" (2 строки, сумма 4000.50) —" ]] || { echo "unexpected line" >&2; exit 1; }
cmp vedom.dat original.dat
# What was typed, as the file has it: "77" went into the first cell.
cmp "$work/restored.dat" "${copies[0]}"
if cmp -s "$work/restored.dat" original.dat; then echo "the typing was lost" >&2; exit 1; fi
head -c 4 "$work/restored.dat" | grep -q '^177|' || { echo "the first cell is not 177" >&2; head -c 60 "$work/restored.dat" >&2; exit 1; }

rm -rf "$XDG_STATE_HOME"/vedom/unsaved
start_and_type 55
kill -TERM "$pid"
wait "$pid" || { echo "SIGTERM did not end the program cleanly" >&2; exit 1; }
copies=("$XDG_STATE_HOME"/vedom/unsaved/*.dat)
[ -f "${copies[0]}" ] || { echo "SIGTERM left no copy of the typed list" >&2; exit 1; }
head -c 4 "${copies[0]}" | grep -q '^155|' || { echo "the copy after SIGTERM is not what was typed" >&2; exit 1; }
echo ok
