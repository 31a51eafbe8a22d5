#!/usr/bin/env bash
# The program's memory as the user meets it: its window on a real X server (Xvfb) with the list
# loaded and every mark made, read once it has stopped working (no CPU time for a second). The
# rows' part is the 1,000,000-row (and 10,000,000-row) window less the 25-row one, per row against the file's bytes
# per row. memory_vs_file_row_1m (million.sh) counts the list alone; this counts the marks and
# everything else the window keeps for its rows too. No goal of its own; min and median of $REPS.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/pairs.bash"
source "$(dirname "$0")/lib/xvfb.bash"
for prog in "$BUILD/vedom" "$BUILD/bench/listtool"; do
  [ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
done
start_x
reps=${REPS:-3}

# Starts the program in folder $1, waits until it is idle, prints its resident kilobytes.
settled_rss_kb() {
  local pid cpu last=-1 still=0 i rss
  (cd "$1" && exec "$BUILD/vedom") >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 600 && still < 5; i++)); do
    sleep 0.2
    cpu=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    if [ "$cpu" = "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$cpu
  done
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  ((still >= 5)) || { echo "the program did not settle in 120 s" >&2; exit 1; }
  echo "$rss"
}

small=$WORK/window25
rm -rf "$small"
cp -r "$(dirname "$0")/../examples/workdir" "$small"
for rows in 1000000 10000000; do
  name=$([ "$rows" = 1000000 ] && echo 1m || echo 10m)
  big=$WORK/window$name
  rm -rf "$big"
  cp -r "$(dirname "$0")/../examples/workdir" "$big"
  "$BUILD/bench/listtool" gen "$rows" "$big/vedom.dat"
  bytes_per_row=$(awk -v s="$(stat -c %s "$big/vedom.dat")" -v n="$rows" 'BEGIN { printf "%.3f", s / n }')
  perrow=()
  for ((i = 0; i < reps; i++)); do
    a=$(settled_rss_kb "$small")
    b=$(settled_rss_kb "$big")
    perrow+=("$(awk -v a="$a" -v b="$b" -v n="$rows" 'BEGIN { printf "%.1f", (b - a) * 1024 / (n - 25) }')")
    echo "window memory: 25 rows $((a / 1024)) MB, $rows rows $((b / 1024)) MB"
  done
  read -r lo med <<<"$(min_median "${perrow[@]}")"
  echo "window memory per row at $rows: min $lo B, median $med B (the file: $bytes_per_row B a row)"
  awk -v m="$med" -v f="$bytes_per_row" -v n="$name" \
    'BEGIN { printf "ratio memory_window_%s_vs_file_row %.2f\n", n, m / f }'
  rm -rf "$big"
done
