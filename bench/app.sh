#!/usr/bin/env bash
# The main window with a 100,000-row list (each command against a 16 ms goal), one paint of the
# grid's cells (25 and 1,000,000 rows), and the start-up of the whole program against a bare Qt
# program showing an empty window of the same size, both as whole runs offscreen (goal: ratio
# below 1.5).
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
export QT_QPA_PLATFORM=offscreen
reps=${REPS:-15}

"$BUILD/bench/grid_bench" --benchmark_min_time=0.3 2>/dev/null
"$BUILD/bench/cellpaint_bench" --benchmark_min_time=0.3 2>/dev/null

cp -r "$(dirname "$0")/../examples/workdir" "$WORK/appwd"

# The best of $reps whole runs of a command started in the example working directory, in seconds.
best() {
  local best_ns= start end ns
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    (cd "$WORK/appwd" && "$@" >/dev/null 2>&1)
    end=$(date +%s%N)
    ns=$((end - start))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
  done
  awk -v ns="$best_ns" 'BEGIN { printf "%.6f", ns / 1e9 }'
}

ours=$(best "$BUILD/bench/startup_program")
bare=$(best "$BUILD/bench/bare_qt_program")
echo "start-up and close: program ${ours}s, bare Qt window ${bare}s"
awk -v a="$ours" -v b="$bare" 'BEGIN { printf "ratio startup_vs_bare_qt %.3f\n", a / b }'
