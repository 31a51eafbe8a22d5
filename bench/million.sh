#!/usr/bin/env bash
# A list of 1,000,000 rows as the user meets it: load and check against a plain C floor that
# does the same work on as many threads (and both on one CPU) (both must print the same count and total), the memory of the loaded list
# and of opening another while one is loaded against the file's bytes, and saving against
# dd writing and syncing the same bytes. Runs interleaved in pairs, min and median of $REPS.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/pairs.bash"
tool=$BUILD/bench/listtool
floor=$BUILD/bench/c_floor
for prog in "$tool" "$floor"; do
  [ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
done
reps=${REPS:-7}
list=$WORK/list1m.dat
"$tool" gen 1000000 "$list"

ours=$("$tool" check "$list")
theirs=$("$floor" "$list")
echo "load+check 1M: listtool says '$ours', c_floor says '$theirs'"
if [ "$ours" != "$theirs" ]; then
  echo "the program and the C floor disagree on the count or the total" >&2
  exit 1
fi
# The floor reads and splits on as many threads as the program's loader takes (at most 8); and
# both on one CPU, where the floor has one thread.
threads=$(($(nproc) < 8 ? $(nproc) : 8))
[ "$("$floor" "$list" "$threads")" = "$ours" ] || { echo "the threaded C floor disagrees" >&2; exit 1; }
pair_ratio load_check_1m_vs_c_floor_mt "$reps" "'$tool' check '$list'" "'$floor' '$list' $threads"
pair_ratio load_check_1m_one_cpu_vs_c_floor "$reps" "taskset -c 0 '$tool' check '$list'" \
  "taskset -c 0 '$floor' '$list' 1"

mems=() mems2=()
for ((i = 0; i < reps; i++)); do
  mems+=("$("$tool" mem "$list" | awk '{ print $8 }')")
  mems2+=("$("$tool" mem2 "$list" "$list" | awk '{ print $8 }')")
done
"$tool" mem "$list"
read -r _ mem <<<"$(min_median "${mems[@]}")"
read -r _ mem2 <<<"$(min_median "${mems2[@]}")"
echo "ratio memory_vs_file_row_1m $mem"
echo "ratio memory_open_while_loaded_vs_file_1m $mem2"

# The grid's marks (ListChecks) are built for the whole list when it loads: their time and
# memory at this size, for the record (no goal of their own yet).
"$tool" marks "$list" | awk -v size="$(stat -c %s "$list")" '{
  printf "marks of 1M rows: %.3fs, %.1f bytes per row\n", $4, $6
  printf "ratio marks_memory_vs_file_row_1m %.2f\n", $6 / (size / $2) }'

# "Сохранить" clicked in the window (bench/save_window: the list, its check and the control-sum
# file, as the button does them), timed inside its run from the click until the window has
# settled (the list must be in the window first); dd as a whole process writing and syncing the
# same list bytes. dd is the floor: it syncs the one file, where the save also syncs the folder
# after its rename, writes and syncs the control-sum file, the recent-lists file and the journal
# (with their folders), and takes the list's SHA-256 for the journal. The former pair, SaveList
# alone, stays printed for the record.
window=$BUILD/bench/save_window
saves=() dds=() lists=()
mkdir -p "$WORK/save"
for ((i = 0; i < reps; i++)); do
  if [ -x "$window" ]; then
    rm -f "$WORK/save/"*
    t=$("$window" 1000000 "$WORK/save/list.s01" 2>/dev/null)
    saves+=("$(awk -v t="$t" 'BEGIN { printf "%.0f", t * 1e9 }')")
  fi
  t=$("$tool" save "$list" "$WORK/saved.dat")
  lists+=("$(awk -v t="$t" 'BEGIN { printf "%.0f", t * 1e9 }')")
  dds+=("$(run_ns dd if="$WORK/saved.dat" of="$WORK/dd.dat" bs=1M conv=fsync)")
done
cmp -s "$WORK/saved.dat" "$list" || echo "  note: the saved file differs from the loaded one"
if [ -x "$window" ]; then
  report_pair save_1m_vs_dd_fsync "${saves[*]}" "${dds[*]}"
else
  echo "missing $window: no save_1m_vs_dd_fsync"
fi
report_pair save_list_1m_vs_dd_fsync "${lists[*]}" "${dds[*]}"
