#!/usr/bin/env bash
# The list operations: Google Benchmark figures at 1k/100k/1M rows, our whole runs against shell
# pipelines on the same 100,000-row file, and the memory of a loaded 1,000,000-row list.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
tool=$BUILD/bench/listtool
for prog in "$tool" "$BUILD/bench/listfile_bench"; do
  [ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
done
reps=${REPS:-7}

"$BUILD/bench/listfile_bench" --benchmark_min_time=0.2 2>/dev/null

"$tool" gen 100000 "$WORK/list100k.dat"
"$tool" gen 1000000 "$WORK/list1m.dat"
iconv -f IBM866 -t UTF-8 "$WORK/list100k.dat" >"$WORK/list100k.txt"

# The best of $reps whole runs of a command, in seconds.
best() {
  local best_ns= start end ns
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ns=$((end - start))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
  done
  awk -v ns="$best_ns" 'BEGIN { printf "%.6f", ns / 1e9 }'
}

shell_check() { iconv -f IBM866 -t UTF-8 "$1" | awk -F'|' '{s+=$6} END {print s}'; }
shell_save() { iconv -f UTF-8 -t IBM866 "$1" >"$2"; }

ours=$(best "$tool" check "$WORK/list100k.dat")
theirs=$(best shell_check "$WORK/list100k.dat")
echo "load+check 100k rows: listtool ${ours}s, iconv|awk ${theirs}s"
echo "  listtool says: $("$tool" check "$WORK/list100k.dat"); awk says: $(shell_check "$WORK/list100k.dat")"

# SaveList is timed inside the run (the list must be in memory first); iconv as a whole run.
save_best=
for _ in $(seq "$reps"); do
  t=$("$tool" save "$WORK/list100k.dat" "$WORK/saved.dat")
  save_best=$(awk -v a="$t" -v b="${save_best:-$t}" 'BEGIN { print (a < b ? a : b) }')
done
shell_saved=$(best shell_save "$WORK/list100k.txt" "$WORK/iconv.dat")
cmp -s "$WORK/saved.dat" "$WORK/iconv.dat" || echo "  note: the two saved files differ"
echo "save 100k rows: SaveList ${save_best}s, iconv ${shell_saved}s"

echo "memory: $("$tool" mem "$WORK/list1m.dat")"
mem=$("$tool" mem "$WORK/list1m.dat")

awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio load_check_vs_shell %.3f\n", a / b }'
awk -v a="$save_best" -v b="$shell_saved" 'BEGIN { printf "ratio save_vs_shell %.3f\n", a / b }'
echo "$mem" | awk '{ printf "ratio memory_bytes_per_row %.1f\nratio memory_vs_file_row %.2f\n", $4, $8 }'
