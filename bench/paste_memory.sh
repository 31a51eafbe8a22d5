#!/usr/bin/env bash
# The memory a paste of 800,000 rows (some 60 MB of spreadsheet text) leaves in the window: the
# resident size it adds, and what is left after its undo, against the same rows put into the list
# without a history. The step's share (paste less the list alone) is held to the list's: a ratio
# of 1 or less keeps the goal. Min and median of $REPS.
set -euo pipefail
: "${BUILD:?}"
source "$(dirname "$0")/lib/pairs.bash"
prog=$BUILD/bench/paste_memory
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
reps=${REPS:-3}
rows=800000
shares=()
for ((i = 0; i < reps; i++)); do
  pasted=$("$prog" "$rows" 2>/dev/null)
  alone=$("$prog" "$rows" alone 2>/dev/null)
  echo "$pasted"
  echo "$alone"
  step=$(awk -v p="$pasted" -v a="$alone" 'BEGIN {
    match(p, /after the paste \+[0-9.]+/); pm = substr(p, RSTART + 16, RLENGTH - 16)
    match(a, /[0-9.]+ MB/); am = substr(a, RSTART, RLENGTH - 3)
    printf "%.3f", (pm - am) / am }')
  shares+=("$step")
done
read -r lo med <<<"$(min_median "${shares[@]}")"
echo "the paste's undo step against the list's own rows: min $lo, median $med"
echo "ratio paste_undo_step_vs_list_rows_800k $med"
