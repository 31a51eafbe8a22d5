#!/usr/bin/env bash
# "Сравнить со списком…" through the real window (Xvfb): a list of 1,000,000 rows against a saved
# file of 990,000, and 10,000,000 against 9,900,000. Each size runs REPS times (default 3); the
# median is reported. Goals: first rows within 0.5 s at 1M, peak extra memory within 1.5 times
# the two files' sizes at 10M, and the event loop never held more than 16 ms.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/xvfb.bash"
prog=$BUILD/bench/compare_bench
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
start_x
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
block=0
for rows in 1000000 10000000; do
  : >"$WORK/compare.out"
  for _ in $(seq "${REPS:-3}"); do
    "$prog" "$rows" 2>/dev/null | tee -a "$WORK/compare.out"
  done
  field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i + 1) }' "$WORK/compare.out"; }
  first=$(field first_s | median)
  extra=$(field extra_mb | median)
  files=$(field files_mb | median)
  worst=$(field max_block_ms | sort -g | tail -1)
  block=$(awk -v a="$block" -v b="$worst" 'BEGIN { print (b > a ? b : a) }')
  if [ "$rows" = 1000000 ]; then
    echo "ratio compare_1m_vs_1m_seconds $first"
  else
    echo "ratio compare_10m_seconds $first"
    awk -v e="$extra" -v f="$files" 'BEGIN { printf "ratio compare_10m_memory_vs_files %.2f\n", e / f }'
  fi
done
echo "ratio compare_event_loop_block_ms $block"
