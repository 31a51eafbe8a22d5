#!/usr/bin/env bash
# The main thread's work before the first paint, counted in instructions (valgrind's callgrind,
# which counts the same on a busy machine as on an idle one): the program at 25 rows against the
# bare Qt window and the bare window with one label, from the program's first instruction to the
# first time Qt hands its painting to the screen. The other threads' work is left out, as is time
# spent waiting (for the X server, the session bus, the kernel). No goal; the start-up figures
# in wall time are startup.sh's.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
command -v valgrind >/dev/null || { echo "valgrind missing: instruction counts skipped"; exit 0; }
start_x
[ "$QT_QPA_PLATFORM" = xcb ] || { echo "instruction counts are taken on X only"; exit 0; }
wd=$WORK/instructions
rm -rf "$wd"
cp -r "$(dirname "$0")/../examples/workdir" "$wd"

# Main-thread instructions of one start of "$@" in the folder $wd, up to its first flush.
count() {
  local out=$WORK/callgrind pid file
  rm -f "$out".*
  (cd "$wd" && exec valgrind --tool=callgrind --separate-threads=yes \
    --dump-before='QWidgetRepaintManager::flush*' --callgrind-out-file="$out.%p" "$@") \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    file=$(ls "$out".*.1-01 2>/dev/null | head -1 || true)
    [ -n "$file" ] && grep -q '^summary:' "$file" && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$file" ] || { echo "no first paint under valgrind: $*" >&2; exit 1; }
  awk '/^summary:/ { print $2 }' "$file"
}

ours=$(count "$BUILD/vedom")
bare=$(count "$BUILD/bench/bare_qt_program" --stay)
labelled=$(count "$BUILD/bench/bare_qt_program" --stay --label)
awk -v o="$ours" -v b="$bare" -v l="$labelled" 'BEGIN {
  printf "main-thread instructions to the first paint: ours %.1f M, bare window %.1f M, with one label %.1f M\n", o / 1e6, b / 1e6, l / 1e6
  printf "ratio startup_instructions_vs_bare_qt %.3f\n", o / b
  printf "ratio startup_instructions_vs_bare_qt_label %.3f\n", o / l }'
