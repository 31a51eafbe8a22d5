#!/usr/bin/env bash
# The spreadsheet import of a 1,000,000-row .xlsx (as the program saves one): until its rows are
# ready, against LibreOffice converting the same file to CSV (the office suite is installed for
# this comparison only, never for the program or its tests), and as a whole run against unzip
# writing the sheet's XML to /dev/null, the floor of reading the file at all; and how soon the
# import window has its first rows to show.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
source "$(dirname "$0")/lib/pairs.bash"
tool=$BUILD/bench/sheettool
[ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
reps=${REPS:-3}

if ! command -v soffice >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing libreoffice-calc-nogui for the office comparison"
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      libreoffice-calc-nogui >/dev/null
  else
    echo "soffice missing; as root: apt-get install libreoffice-calc-nogui" >&2
    exit 1
  fi
fi

sheet=$WORK/list1m.xlsx
"$tool" gen 1000000 "$sheet"
office_home=$WORK/office-home
mkdir -p "$office_home" "$WORK/csv"
office() { env HOME="$office_home" soffice --headless --convert-to csv --outdir "$WORK/csv" "$sheet"; }
office >/dev/null 2>&1 # the first start makes the office's profile: not timed
[ -s "$WORK/csv/list1m.csv" ] || { echo "soffice made no CSV" >&2; exit 1; }

# Interleaved: ours (its seconds until the rows are ready, and its whole run), then the office's
# whole conversion, then the unzip floor.
ready=() whole=() theirs=() floor=()
for ((i = 0; i < reps; i++)); do
  start=$(date +%s%N)
  out=$("$tool" import "$sheet")
  end=$(date +%s%N)
  whole+=($((end - start)))
  ready+=("$(awk '{ printf "%d", $3 * 1e9 }' <<<"$out")")
  theirs+=("$(run_ns office)")
  floor+=("$(run_ns bash -c "unzip -p '$sheet' xl/worksheets/sheet1.xml >/dev/null")")
done
echo "import of 1,000,000 rows: $out (rows, total, seconds until ready)"
report_pair import_1m_rows_xlsx_vs_office "${ready[*]}" "${theirs[*]}"
report_pair import_1m_xlsx_vs_unzip_floor "${whole[*]}" "${floor[*]}"

firsts=()
for ((i = 0; i < reps; i++)); do firsts+=("$("$tool" first "$sheet")"); done
worst=$(printf '%s\n' "${firsts[@]}" | sort -n | tail -1)
echo "first rows of the 1,000,000-row sheet, worst of $reps: ${worst}s"
echo "ratio import_first_rows_1m_xlsx_seconds $worst"
