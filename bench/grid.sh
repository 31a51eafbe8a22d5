#!/usr/bin/env bash
# Every grid command through the real window (Xvfb) at 100,000 and 1,000,000 rows: the worst of
# at least 9 runs of each, from the key or click until the painting is done (goal: 16 ms).
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
prog=$BUILD/bench/grid_worst
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
start_x
for rows in 100000 1000000; do
  out=$(REPS=${REPS:-9} "$prog" "$rows" 2>/dev/null)
  echo "$out"
  name=$([ "$rows" = 100000 ] && echo 100k || echo 1m)
  echo "$out" | awk -v n="$name" '$1 == "rows" { printf "ratio grid_worst_ms_%s %.2f\n", n, $6 }'
done
