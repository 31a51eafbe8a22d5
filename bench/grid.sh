#!/usr/bin/env bash
# Every grid command through the real window (Xvfb) at 100,000, 1,000,000 and 10,000,000 rows
# (GRID_10M= leaves the last out): the worst of
# at least 9 runs of each, from the key or click until the painting is done (goal: 16 ms).
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
prog=$BUILD/bench/grid_worst
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
start_x
for rows in 100000 1000000 ${GRID_10M-10000000}; do
  out=$(REPS=${REPS:-9} "$prog" "$rows" 2>/dev/null)
  echo "$out"
  name=$(case $rows in 100000) echo 100k ;; 1000000) echo 1m ;; *) echo 10m ;; esac)
  echo "$out" | awk -v n="$name" '$1 == "rows" { printf "ratio grid_worst_ms_%s %.2f\n", n, $6 }'
done
