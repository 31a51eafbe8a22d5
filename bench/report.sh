#!/usr/bin/env bash
# Reports: Google Benchmark figures for preparing + PDF at 1,000 and 10,000 rows, then whole runs
# of our 10,000-row PDF against LibreOffice converting the same rows as CSV to PDF, in time and in
# peak memory (best of $REPS runs each, the office one after a warm-up that builds its profile).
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

# The plain command; its profile goes to a HOME of its own so the user's is left alone.
office=(env HOME="$WORK/office-home" soffice --headless --convert-to pdf --outdir "$WORK/office"
        "$WORK/rows.csv")
"${office[@]}" >/dev/null 2>&1 || true # warm-up: the first start writes the profile

ours=$(QT_QPA_PLATFORM=offscreen best_of "$bench" pdf "$rows" "$WORK/ours.pdf")
theirs=$(best_of "${office[@]}")
our_pages=$(pdfinfo "$WORK/ours.pdf" | awk '/^Pages:/ { print $2 }')
their_pages=$(pdfinfo "$WORK/office/rows.pdf" | awk '/^Pages:/ { print $2 }')
echo "$rows rows to PDF: report ${ours% *}s ${ours#* } KB ($our_pages pages)," \
  "soffice ${theirs% *}s ${theirs#* } KB ($their_pages pages)"
awk -v a="${ours% *}" -v b="${theirs% *}" 'BEGIN { printf "ratio report_vs_office %.4f\n", a / b }'
awk -v a="${ours#* }" -v b="${theirs#* }" \
  'BEGIN { printf "ratio report_memory_vs_office %.4f\n", a / b }'
