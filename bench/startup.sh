#!/usr/bin/env bash
# Start-up on a real X server (Xvfb): from starting the program to its window's first painting on
# the screen (the X Damage extension tells when), the program with lists of 25, 100,000 and
# 1,000,000 rows against a bare Qt program showing an empty window of the same size. Runs
# interleaved in pairs, min and median of $REPS. Goals: 1.3, 2.0 and 5. The bare window shows no
# text (it never loads a font); at 25 rows the program is also compared with a bare window that
# shows one label (startup_vs_bare_qt_label, no goal), and that labelled window with the empty one
# (startup_bare_label_vs_bare_qt, no goal): what showing any text at all costs a Qt program here.
# startup_main_cpu*_vs_bare_qt (no goal) is the time the main thread of each side had run on a
# processor when its first paint reached the screen: the part of the start-up that is the
# program's own work, not its waits.
# Then at 1,000,000 and 10,000,000 rows (STARTUP_10M= leaves the last out) the program settled,
# to the last paint with every mark made, against a plain Qt table over the same file
# (bare_qt_program --table): settle_1m_vs_qt_table (goal 1.0) and the 10M figure, on all CPUs
# (ALL_CPUS=list pins both sides) and on two (TWO_CPUS, default 0,1), REPS_10M runs (default 3)
# at 10M. The screen must stay quiet for SETTLE_QUIET_MS (default 2000) before a start counts as
# settled, so that a pause of the program between slices of marks is not taken for the end.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
BUILD=$(cd "$BUILD" && pwd) # the program starts in its working folder
source "$(dirname "$0")/lib/pairs.bash"
source "$(dirname "$0")/lib/xvfb.bash"
timer=$BUILD/bench/x_first_paint
for prog in "$timer" "$BUILD/vedom" "$BUILD/bench/bare_qt_program" "$BUILD/bench/listtool"; do
  [ -x "$prog" ] || { echo "missing $prog (x_first_paint needs libxdamage-dev)" >&2; exit 1; }
done
start_x
[ "$QT_QPA_PLATFORM" = xcb ] || { echo "start-up is measured on X only" >&2; exit 1; }
reps=${REPS:-7}
quiet_ms=300 # the window counts as painted once the screen has been quiet this long

# One start timed: "last first cpu", in seconds. A start the timer could not time stops the
# bench, instead of counting as a start of no time at all.
timed() {
  local out
  out=$("$timer" "$quiet_ms" "$@") || return
  [ "$(wc -w <<<"$out")" = 3 ] || { echo "no time for $*: $out" >&2; return 1; }
  echo "$out"
}

# Nanoseconds, as report_pair takes them, of the timer's seconds.
ns() { awk -v t="$1" 'BEGIN { printf "%.0f", t * 1e9 }'; }

for rows in 25 100000 1000000; do
  wd=$WORK/startup$rows
  rm -rf "$wd"
  cp -r "$(dirname "$0")/../examples/workdir" "$wd"
  [ "$rows" = 25 ] || "$BUILD/bench/listtool" gen "$rows" "$wd/vedom.dat"
  # The first paint on the screen is the figure; "settled" is the last paint before the screen
  # stays quiet, which shows work the program does after its first paint while the user waits.
  ours=() bare=() ours_settled=() bare_settled=() labelled=() tabled=() ours_cpu=() bare_cpu=()
  for ((i = 0; i < reps; i++)); do
    out=$(cd "$wd" && timed "$BUILD/vedom")
    read -r last first cpu <<<"$out"
    ours+=("$(ns "$first")")
    ours_cpu+=("$(ns "$cpu")")
    ours_settled+=("$(ns "$last")")
    out=$(timed "$BUILD/bench/bare_qt_program" --stay)
    read -r last first cpu <<<"$out"
    bare+=("$(ns "$first")")
    bare_cpu+=("$(ns "$cpu")")
    bare_settled+=("$(ns "$last")")
    if [ "$rows" = 25 ]; then
      out=$(timed "$BUILD/bench/bare_qt_program" --stay --label)
      read -r last first _ <<<"$out"
      labelled+=("$(ns "$first")")
      out=$(timed "$BUILD/bench/bare_qt_program" --stay --table "$wd/vedom.dat")
      read -r last first _ <<<"$out"
      tabled+=("$(ns "$first")")
    fi
  done
  case $rows in
    25) name=startup_vs_bare_qt ;;
    100000) name=startup_100k_vs_bare_qt ;;
    *) name=startup_1m_vs_bare_qt ;;
  esac
  report_pair "$name" "${ours[*]}" "${bare[*]}"
  if [ "$rows" = 25 ]; then
    report_pair startup_vs_bare_qt_label "${ours[*]}" "${labelled[*]}"
    report_pair startup_bare_label_vs_bare_qt "${labelled[*]}" "${bare[*]}"
    # The same 25 rows in a plain Qt table: what any window showing this list costs.
    report_pair startup_vs_qt_table "${ours[*]}" "${tabled[*]}"
  fi
  report_pair "${name/startup/startup_settled}" "${ours_settled[*]}" "${bare_settled[*]}"
  # A kernel without scheduler statistics gives -1: no figure then.
  [[ " ${ours_cpu[*]} ${bare_cpu[*]} " == *" -"* ]] ||
    report_pair "${name/startup/startup_main_cpu}" "${ours_cpu[*]}" "${bare_cpu[*]}"
done

two_cpus=${TWO_CPUS:-0,1}
all_cpus=()
[ -z "${ALL_CPUS:-}" ] || all_cpus=(taskset -c "$ALL_CPUS")
settle_quiet_ms=${SETTLE_QUIET_MS:-2000}
# The last paint of one start in nanoseconds, on "all" CPUs (or ALL_CPUS) or on "two".
settled() {
  local where=$1 out last
  shift
  if [ "$where" = two ]; then
    out=$(quiet_ms=$settle_quiet_ms timed taskset -c "$two_cpus" "$@") || return
  else
    out=$(quiet_ms=$settle_quiet_ms timed ${all_cpus[@]+"${all_cpus[@]}"} "$@") || return
  fi
  read -r last _ <<<"$out"
  ns "$last"
}
for rows in 1000000 ${STARTUP_10M-10000000}; do
  wd=$WORK/settle$rows
  rm -rf "$wd"
  cp -r "$(dirname "$0")/../examples/workdir" "$wd"
  "$BUILD/bench/listtool" gen "$rows" "$wd/vedom.dat"
  name=$([ "$rows" = 1000000 ] && echo 1m || echo 10m)
  n=$([ "$rows" = 1000000 ] && echo "$reps" || echo "${REPS_10M:-3}")
  ours=() table=() ours2=() table2=()
  for ((i = 0; i < n; i++)); do
    ours+=("$(cd "$wd" && settled all "$BUILD/vedom")")
    table+=("$(settled all "$BUILD/bench/bare_qt_program" --stay --table "$wd/vedom.dat")")
    ours2+=("$(cd "$wd" && settled two "$BUILD/vedom")")
    table2+=("$(settled two "$BUILD/bench/bare_qt_program" --stay --table "$wd/vedom.dat")")
  done
  report_pair "settle_${name}_vs_qt_table" "${ours[*]}" "${table[*]}"
  report_pair "settle_${name}_2cores_vs_qt_table" "${ours2[*]}" "${table2[*]}"
  rm -rf "$wd"
done
