#!/usr/bin/env bash
# The main window with a 100,000-row list (each command against a 16 ms goal), one paint of the
# grid's cells (25 and 1,000,000 rows), and the start-up of the whole program against a bare Qt
# program showing an empty window of the same size, both as whole runs offscreen, interleaved in
# pairs (startup_offscreen_vs_bare_qt, no goal: the start-up goals are on a real X server, in
# startup.sh, whose figure is the one named startup_vs_bare_qt).
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/pairs.bash"
export QT_QPA_PLATFORM=offscreen
reps=${REPS:-15}

"$BUILD/bench/grid_bench" --benchmark_min_time=0.3 2>/dev/null
"$BUILD/bench/cellpaint_bench" --benchmark_min_time=0.3 2>/dev/null

cp -r "$(dirname "$0")/../examples/workdir" "$WORK/appwd"

pair_ratio startup_offscreen_vs_bare_qt "$reps" \
  "cd '$WORK/appwd' && '$BUILD/bench/startup_program'" \
  "cd '$WORK/appwd' && '$BUILD/bench/bare_qt_program'"
