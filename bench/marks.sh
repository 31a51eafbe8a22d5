#!/usr/bin/env bash
# The marks of a list just loaded, made on worker threads while the event loop goes on, at
# 1,000,000 and 10,000,000 rows of people each one of a kind: the longest stretch the loop is
# held (goal 8 ms, worst of REPS runs, default 3) and the time until every mark is made, on all
# CPUs and on two (taskset -c 0,1, median).
set -euo pipefail
: "${BUILD:?}"
prog=$BUILD/bench/marks_slices
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i + 1) }'; }
for rows in 1000000 10000000; do
  name=$([ "$rows" = 1000000 ] && echo 1m || echo 10m)
  all=$(for _ in $(seq "${REPS:-3}"); do "$prog" "$rows"; done)
  two=$(for _ in $(seq "${REPS:-3}"); do taskset -c 0,1 "$prog" "$rows"; done)
  echo "$all"
  echo "$two" | sed 's/^/2 cores: /'
  echo "ratio marks_slice_worst_ms_$name $(echo "$all" | field worst_ms | sort -g | tail -1)"
  echo "ratio marks_settle_${name}_seconds $(echo "$all" | field settle_s | median)"
  echo "ratio marks_settle_${name}_2cores_seconds $(echo "$two" | field settle_s | median)"
done
