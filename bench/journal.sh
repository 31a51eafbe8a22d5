#!/usr/bin/env bash
# The export journal's window through the real program (Xvfb) on a journal of 100,000 records:
# the worst of at least 30 runs of each scroll step, from the event until the painting is done
# (goal: 16 ms), and the opening by Ctrl+J.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
prog=$BUILD/bench/journal_worst
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
start_x
out=$(REPS=${REPS:-30} "$prog" 100000 2>/dev/null)
echo "$out"
echo "$out" | awk '$1 == "worst" { printf "ratio journal_scroll_worst_ms_100k %.2f\n", $2 }
                   $1 == "open" { printf "ratio journal_open_ms_100k %.2f\n", $2 }'
