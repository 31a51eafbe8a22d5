#!/usr/bin/env bash
# vedom check of a list of 1,000,000 rows, the whole process from start to exit, against the C
# floor that reads and checks the same file on as many threads as the program reads it with (its
# reader uses at most 8). Both must print the same count and total. Interleaved in pairs, min and
# median of $REPS.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/pairs.bash"
vedom=$BUILD/vedom
tool=$BUILD/bench/listtool
floor=$BUILD/bench/c_floor
for prog in "$vedom" "$tool" "$floor"; do
  [ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
done
reps=${REPS:-7}
threads=$(nproc)
((threads > 8)) && threads=8
list=$WORK/cli1m.dat
"$tool" gen 1000000 "$list"

ours=$(cd "$WORK" && "$vedom" check "$list" | tail -2 | awk '{ print $2 }' | paste -sd' ')
theirs=$("$floor" "$list" "$threads")
echo "check 1M on $threads threads: vedom says '$ours', c_floor says '$theirs'"
if [ "$ours" != "$theirs" ]; then
  echo "the program and the C floor disagree on the count or the total" >&2
  exit 1
fi
pair_ratio cli_check_1m_vs_c_floor_mt "$reps" "cd '$WORK' && '$vedom' check '$list'" \
  "'$floor' '$list' $threads"
