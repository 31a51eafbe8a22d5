#!/usr/bin/env bash
# The list's checks and the comparison at 100,000 rows against their goals: comparing two lists
# (and with a saved file) within 0.5 s, one keystroke's checking and the error walk across the
# whole list within a 16 ms frame, and so each slice of the marks of a list just loaded. A ratio below 1 meets the goal.
set -euo pipefail
: "${BUILD:?}"
prog=$BUILD/bench/checks_bench
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
csv=$("$prog" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null)
echo "$csv" | grep -v '^name,' | cut -d, -f1,3,5 | tr ',' ' '
# The real time of a benchmark in seconds.
seconds() {
  echo "$csv" | awk -F, -v n="\"$1\"" '$1 == n {
    u = $5; gsub(/"/, "", u)
    f = (u == "ns") ? 1e-9 : (u == "us") ? 1e-6 : (u == "ms") ? 1e-3 : 1
    printf "%.9f", $3 * f }'
}
ratio() { awk -v t="$(seconds "$2")" -v g="$3" -v n="$1" 'BEGIN { printf "ratio %s %.4f\n", n, t / g }'; }
ratio compare_100k_vs_half_second BM_CompareLists 0.5
ratio compare_saved_file_100k_vs_half_second BM_CompareWithSavedFile 0.5
ratio checks_first_slice_vs_frame BM_ChecksFirstSlice 0.016
ratio checks_keystroke_vs_frame BM_ChecksAfterOneKeystroke 0.016
ratio checks_error_walk_100k_vs_frame BM_WalkAcrossAListWithoutErrors 0.016
ratio checks_far_mark_tooltips_1m_vs_frame BM_TooltipOfFarMarks 0.016
