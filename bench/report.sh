#!/usr/bin/env bash
# Reports: Google Benchmark figures for preparing + PDF at 1,000 and 10,000 rows, then whole runs
# of our 10,000-row PDF against LibreOffice converting the same rows as CSV to PDF (the same
# columns on one portrait page width), in time and in peak memory (best of $REPS runs each, the
# office one after a warm-up that builds its profile); then the same on one CPU in processor
# time, and our memory at 100,000 rows against the office's.
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
bench=$BUILD/bench/report_bench
reps=${REPS:-3}
rows=10000

# The office suite is needed by this comparison only, never by the program or its tests.
if ! command -v soffice >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      libreoffice-calc-nogui >/dev/null
  else
    echo "soffice missing; as root: apt-get install libreoffice-calc-nogui" >&2
    exit 1
  fi
fi

QT_QPA_PLATFORM=offscreen "$bench" --benchmark_min_time=0.5 2>/dev/null

"$bench" csv "$rows" "$WORK/rows.csv"

# One run under /usr/bin/time: prints "seconds max_rss_kb".
measure() {
  if ! /usr/bin/time -f '%e %M' -o "$WORK/time.txt" "$@" >/dev/null 2>&1; then
    echo "failed: $*" >&2
    exit 1
  fi
  cat "$WORK/time.txt"
}
# Best time and the peak memory of that best run, over $reps runs.
best_of() {
  local best= line
  for _ in $(seq "$reps"); do
    line=$(measure "$@")
    if [ -z "$best" ] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

# The office side reads the CSV as UTF-8 with every column as text and prints it on portrait A4
# with all the columns scaled to one page width (bench/office_convert.xba, a Basic macro put into
# the office's profile); the profile goes to a HOME of its own so the user's is left alone.
office_home=$WORK/office-home
# Warm-up: the first start writes the profile.
env HOME="$office_home" soffice --headless --convert-to pdf --outdir "$WORK/warm" "$WORK/rows.csv" \
  >/dev/null 2>&1 || true
# The first macro run sets up the profile's Basic libraries, rewriting their list; ours goes in
# after it, beside the Standard library, which the office rewrites at will.
env HOME="$office_home" soffice --headless "macro:///Standard.Module1.Main" >/dev/null 2>&1 || true
basic=$office_home/.config/libreoffice/4/user/basic
[ -f "$basic/script.xlc" ] || { echo "the office profile has no Basic libraries at $basic" >&2; exit 1; }
mkdir -p "$basic/VedomBench"
cp "$(dirname "$0")/office_convert.xba" "$basic/VedomBench/Convert.xba"
cat >"$basic/VedomBench/script.xlb" <<'XLB'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE library:library PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "library.dtd">
<library:library xmlns:library="http://openoffice.org/2000/library" library:name="VedomBench" library:readonly="false" library:passwordprotected="false">
 <library:element library:name="Convert"/>
</library:library>
XLB
grep -q VedomBench "$basic/script.xlc" ||
  sed -i 's#</library:libraries># <library:library library:name="VedomBench" xlink:href="$(USER)/basic/VedomBench/script.xlb/" xlink:type="simple" library:link="false"/>\n</library:libraries>#' \
    "$basic/script.xlc"
mkdir -p "$WORK/office"
office=(env HOME="$office_home" soffice --headless
        "macro:///VedomBench.Convert.Convert(\"$WORK/rows.csv\",\"$WORK/office/rows.pdf\")")
"${office[@]}" >/dev/null 2>&1 || true # the macro's first run compiles it

ours=$(QT_QPA_PLATFORM=offscreen best_of "$bench" pdf "$rows" "$WORK/ours.pdf")
theirs=$(best_of "${office[@]}")
our_pages=$(pdfinfo "$WORK/ours.pdf" | awk '/^Pages:/ { print $2 }')
their_pages=$(pdfinfo "$WORK/office/rows.pdf" | awk '/^Pages:/ { print $2 }')
# The office text must be the rows' own (no mojibake) and every column on the first page.
first_page=$(pdftotext -enc UTF-8 -l 1 "$WORK/office/rows.pdf" -)
[[ $first_page == *Фамилия* ]] ||
  { echo "the office PDF does not show the Cyrillic column titles" >&2; exit 1; }
[[ $first_page == *40817810000000000001* ]] ||
  { echo "the office PDF's first page lacks the account column as written" >&2; exit 1; }
echo "$rows rows to PDF: report ${ours% *}s ${ours#* } KB ($our_pages pages)," \
  "soffice ${theirs% *}s ${theirs#* } KB ($their_pages pages)"
awk -v a="${ours% *}" -v b="${theirs% *}" 'BEGIN { printf "ratio report_vs_office %.4f\n", a / b }'
awk -v a="${ours#* }" -v b="${theirs#* }" \
  'BEGIN { printf "ratio report_memory_vs_office %.4f\n", a / b }'

# On one CPU, as the issue's goals are set: processor time (user + system) of whole runs, ours and
# the office's interleaved, min of $CPU_REPS each; and our peak memory at 100,000 rows against the
# office's at 10,000 (its memory does not grow with the rows). The office is the only peer set up
# here; the ratio is against the fastest peer measured.
cpu_reps=${CPU_REPS:-5}
cpu_of() {
  /usr/bin/time -f '%U %S %M' -o "$WORK/cpu.txt" taskset -c 0 "$@" >/dev/null 2>&1 ||
    { echo "failed: $*" >&2; exit 1; }
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$WORK/cpu.txt"
}
our_cpu= their_cpu=
for _ in $(seq "$cpu_reps"); do
  a=$(QT_QPA_PLATFORM=offscreen cpu_of "$bench" pdf "$rows" "$WORK/ours.pdf")
  b=$(cpu_of "${office[@]}")
  our_cpu="$our_cpu ${a% *}" their_cpu="$their_cpu ${b% *}" their_mem=${b#* }
done
min() { tr ' ' '\n' <<<"$1" | grep . | sort -g | head -1; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "one CPU, $rows rows: report min $(min "$our_cpu") s median $(median "$our_cpu") s;" \
  "soffice min $(min "$their_cpu") s median $(median "$their_cpu") s"
awk -v a="$(min "$our_cpu")" -v b="$(min "$their_cpu")" \
  'BEGIN { printf "ratio report_cpu_vs_fastest_peer %.4f\n", a / b }'
big=$(QT_QPA_PLATFORM=offscreen cpu_of "$bench" pdf 100000 "$WORK/ours100k.pdf")
echo "100000 rows to PDF: report ${big#* } KB; soffice at $rows rows ${their_mem} KB"
awk -v a="${big#* }" -v b="$their_mem" \
  'BEGIN { printf "ratio report_memory_100k_vs_office %.4f\n", a / b }'
