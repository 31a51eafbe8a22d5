# Shared by the bench scripts: runs of two commands interleaved in pairs, so that both sides see
# the same state of a machine that others share, and the minimum and median of each side.

# Nanoseconds one whole run of a command takes (its output dropped).
run_ns() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}

# "min median" of the numbers given.
min_median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s\n", v[1], m }'
}

# pair_ratio NAME REPS "A command" "B command": REPS pairs of whole runs, A then B; prints both
# sides' min and median in seconds and "ratio NAME" of the medians.
pair_ratio() {
  local name=$1 reps=$2 a=$3 b=$4 as=() bs=() i
  for ((i = 0; i < reps; i++)); do
    as+=("$(run_ns bash -c "$a")")
    bs+=("$(run_ns bash -c "$b")")
  done
  report_pair "$name" "${as[*]}" "${bs[*]}"
}

# report_pair NAME "A ns..." "B ns...": the figures and the ratio of the medians.
report_pair() {
  local name=$1 am bm
  # shellcheck disable=SC2086
  am=$(min_median $2)
  # shellcheck disable=SC2086
  bm=$(min_median $3)
  awk -v n="$name" -v a="$am" -v b="$bm" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%s: ours min %.4fs median %.4fs, reference min %.4fs median %.4fs\n", n,
      x[1] / 1e9, x[2] / 1e9, y[1] / 1e9, y[2] / 1e9
    printf "ratio %s %.3f\n", n, x[2] / y[2] }'
}

# Processor time (user + system, in seconds, to the millisecond: bash's own count of its
# children's time, which /usr/bin/time gives only to the hundredth) and peak memory (KB, from
# /usr/bin/time, whose own share of the time is a fraction of a millisecond) of one whole run on
# one CPU (the first of those the bench itself may run on, so that `taskset -c N scripts/bench`
# keeps it there), the children it waits for included: prints "seconds kb"; fails as the command
# does.
run_cpu() {
  local mem times status=0 cpu TIMEFORMAT='%3U %3S'
  cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
  mem=$(mktemp) times=$(mktemp)
  { time /usr/bin/time -f '%M' -o "$mem" taskset -c "$cpu" "$@" >/dev/null 2>&1; } 2>"$times" ||
    status=$?
  ((status)) || awk -v kb="$(cat "$mem")" '{ printf "%.3f %d\n", $1 + $2, kb }' "$times"
  rm -f "$mem" "$times"
  return $status
}

# interleave_cpu REPS NAME...: REPS rounds of run_cpu over the commands in the arrays cmd_NAME,
# one run of each in turn per round, so that all of them see the same state of a shared machine.
# Fills the lists CPU[NAME] (seconds) and MEM[NAME] (KB), which the caller declares with
# `declare -A CPU MEM`.
interleave_cpu() {
  local reps=$1 i name line
  shift
  for ((i = 0; i < reps; i++)); do
    for name in "$@"; do
      local -n cmd="cmd_$name"
      line=$(run_cpu "${cmd[@]}") || { echo "failed: ${cmd[*]}" >&2; return 1; }
      CPU[$name]+=" ${line% *}" MEM[$name]+=" ${line#* }"
      unset -n cmd
    done
  done
}
