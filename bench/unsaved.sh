#!/usr/bin/env bash
# The unsaved list's copy at 1,000,000 rows through the real window (Xvfb): the worst key typed
# while the copy is being written (goal: 16 ms), the time to take the rows for it, and the
# window's memory with one Open to undo against the list file (goal: within 3 times), and what
# the Open added to it, both taken once the window has settled after the list's coming (its
# marks made, the replaced list put away). The program prints the Open's, undo's and redo's
# times and what the undo step holds beside the ratios.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
prog=$BUILD/bench/unsaved_worst
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
start_x
mkdir -p "$WORK/unsaved"
"$BUILD/bench/listtool" gen 1000000 "$WORK/unsaved/list.dat"
# The other list: the same rows, the first branch number 0000, which the generator never makes.
{ printf '0000'; tail -c +5 "$WORK/unsaved/list.dat"; } >"$WORK/unsaved/other.dat"
out=$("$prog" "$WORK/unsaved/list.dat" "$WORK/unsaved/other.dat" 2>/dev/null)
echo "$out"
echo "$out" | awk '
  $1 == "share_rows_worst_ms" { printf "ratio unsaved_share_rows_worst_ms_1m %.2f\n", $2 }
  $1 == "keystroke_worst_ms" { printf "ratio unsaved_keystroke_worst_ms_1m %.2f\n", $2 }
  $1 == "open_undo_rss_mb" {
    printf "ratio open_undo_rss_vs_file_1m %.2f\n", $6
    printf "ratio open_undo_added_vs_file_1m %.2f\n", $10 }'
