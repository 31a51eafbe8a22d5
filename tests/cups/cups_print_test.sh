#!/usr/bin/env bash
# Prints a prepared report through a real CUPS queue with no dialog and checks the PDF that the
# cups-pdf queue makes. Runs its own cupsd on a private configuration (own folder, own socket),
# so the machine's printing setup is neither used nor changed. Exit 77 = skipped, with the reason.
# Then the print command's own tests: they never print on the server the environment names, as a
# machine's would be, and on the server named to them as the project's they meet its refusal.
# Usage: cups_print_test.sh CUPSPRINT TEMPLATE LANDSCAPE_TEMPLATE TEST_REPORT
set -uo pipefail
tool=$1 template=$2 landscape=$3 report_tests=$4
rows=90 # three pages with the statement template

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; [ -n "${dir:-}" ] && [ -f "$dir/log/error_log" ] && tail -20 "$dir/log/error_log"; exit 1; }

need=()
for p in cups printer-driver-cups-pdf; do dpkg -s "$p" >/dev/null 2>&1 || need+=("$p"); done
if ((${#need[@]})); then
  [ "$(id -u)" = 0 ] || skip "packages ${need[*]} missing and not root to install them"
  echo "Installing: ${need[*]}"
  apt-get update -q >/dev/null 2>&1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}" \
    >/dev/null || skip "cannot install ${need[*]}"
fi
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"
[ "$(id -u)" = 0 ] || skip "the cups-pdf backend needs a cupsd run by root"

dir=$(mktemp -d /tmp/cupstest.XXXXXX)
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state/certs,log,home,out}
chmod 0755 "$dir" "$dir/out"
chmod 0710 "$dir/spool"
socket=$dir/cups.sock

cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel debug
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
SystemGroup root
CONF

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$socket HOME=$dir/home
for _ in $(seq 50); do
  [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$cupsd_pid" 2>/dev/null || { cupsd_pid=; skip "cupsd does not start here: $(tail -3 "$dir/log/error_log" 2>/dev/null)"; }
  sleep 0.2
done
lpstat -r >/dev/null 2>&1 || skip "cupsd does not answer on $socket"

# No destination yet: the engine must say so instead of printing nowhere.
msg=$("$tool" "$template" 3 2>&1); rc=$?
[ "$rc" = 2 ] || fail "printing with no printer gave exit $rc: $msg"
echo "$msg" | grep -q "Нет принтера" || fail "no-printer text: $msg"
echo "ok: no printer -> $(echo "$msg" | tail -1)"

# cups-pdf writes to the job owner's ~/PDF unless the configuration named by the device URI
# ("cups-pdf:/NAME" reads /etc/cups/cups-pdf-NAME.conf) says otherwise; a uniquely named one,
# removed on exit, sends the PDF and the backend's log to our folder.
queue=EngineTestPDF
confname=vedomtest$$
conf=/etc/cups/cups-pdf-$confname.conf
printf 'Out %s\nAnonDirName %s\nLog %s\nLabel 0\n' "$dir/out" "$dir/out" "$dir/log" >"$conf" \
  || skip "cannot write $conf"
trap 'rm -f "$conf"; cleanup' EXIT
lpadmin -p "$queue" -E -v "cups-pdf:/$confname" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
  || fail "lpadmin could not add the queue"
lpadmin -d "$queue" || fail "lpadmin could not make the queue the default"
[ "$(lpstat -d 2>/dev/null | sed 's/.*: *//')" = "$queue" ] || fail "default destination not set"

out=$("$tool" "$template" "$rows" 2>&1); rc=$?
[ "$rc" = 0 ] || fail "print failed ($rc): $out"
pages=$(echo "$out" | tail -1)
echo "printed $pages pages"

# The PDF that cups-pdf makes for the next job; waits until the queue is idle again.
next_pdf() {
  local seen=$1 pdf=
  for _ in $(seq 150); do
    pdf=$(find "$dir/out" -name '*.pdf' -size +0 2>/dev/null | grep -vxF -f <(printf '%s\n' $seen) | head -1)
    [ -n "$pdf" ] && ! lpstat -o 2>/dev/null | grep -q . && break
    pdf=
    sleep 0.2
  done
  echo "$pdf"
}
pdf=$(next_pdf "")
[ -n "$pdf" ] || fail "cups-pdf made no PDF; jobs: $(lpstat -W all -o 2>&1)"
got=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
[ "$got" = "$pages" ] || fail "the PDF has $got pages, the report $pages"
# The text itself does not survive cups-pdf's Ghostscript pass as text; the paper size does.
pdfinfo "$pdf" | grep -Eq '^Page size: +59[45](\.[0-9]+)? x 84[12]' \
  || fail "the printed pages are not A4: $(pdfinfo "$pdf" | grep 'Page size')"
echo "ok: $pdf has $got pages"

# What the print system was asked for, as cupsd hands it to the queue's filters: the job's title
# (argv[3]) and options (argv[5]) of its last job.
job_arg() {
  grep -a "\] argv\[$1\]=" "$dir/log/error_log" | tail -1 | sed 's/.*argv\[[0-9]\]="//; s/"$//'
}
[ "$(job_arg 3)" = "$(basename "$template" .frf)" ] || fail "the job's title: $(job_arg 3)"
job_arg 5 | grep -Eq '(^| )media=A4( |$)' || fail "the job's paper is not A4: $(job_arg 5)"
job_arg 5 | grep -Eq '(^| )orientation-requested=3( |$)' || fail "the job is not portrait: $(job_arg 5)"
echo "ok: job \"$(job_arg 3)\", A4 portrait"

# A landscape template: standard A4 turned to landscape, not a custom size of its own, and its
# name as the title.
out=$("$tool" "$landscape" 5 2>&1) || fail "printing the landscape template failed: $out"
wide=$(next_pdf "$pdf")
[ -n "$wide" ] || fail "no PDF for the landscape template"
name=$(basename "$landscape" .frf)
[ "$(job_arg 3)" = "$name" ] || fail "the landscape job's title: $(job_arg 3), not $name"
job_arg 5 | grep -Eq '(^| )media=A4( |$)' || fail "the landscape job's paper is not A4: $(job_arg 5)"
job_arg 5 | grep -Eq '(^| )orientation-requested=4( |$)' \
  || fail "the landscape job is not landscape: $(job_arg 5)"
pdfinfo "$wide" | grep -Eq '^Page size: +59[45](\.[0-9]+)? x 84[12].*A4' \
  || fail "the landscape pages are not on A4: $(pdfinfo "$wide" | grep 'Page size')"
echo "ok: landscape job \"$name\", A4 landscape"
pdf="$pdf $wide"

# A page list: pages 2 and 3 only.
out=$("$tool" "$template" "$rows" 2-3 2>&1) || fail "printing pages 2-3 failed: $out"
second=$(next_pdf "$pdf")
[ -n "$second" ] || fail "no PDF for pages 2-3"
got=$(pdfinfo "$second" | awk '/^Pages:/ { print $2 }')
[ "$got" = 2 ] || fail "pages 2-3 printed as $got pages"
echo "ok: pages 2-3 -> $got pages"

# A list that goes back to an earlier page is printed from held pages; so is PrintPreparedReport.
out=$("$tool" "$template" "$rows" 3,1 2>&1) || fail "printing pages 3,1 failed: $out"
third=$(next_pdf "$pdf $second")
[ -n "$third" ] || fail "no PDF for pages 3,1"
got=$(pdfinfo "$third" | awk '/^Pages:/ { print $2 }')
[ "$got" = 2 ] || fail "pages 3,1 printed as $got pages"
echo "ok: pages 3,1 -> $got pages"
out=$("$tool" "$template" "$rows" "" held 2>&1) || fail "printing held pages failed: $out"
fourth=$(next_pdf "$pdf $second $third")
[ -n "$fourth" ] || fail "no PDF for the held pages"
got=$(pdfinfo "$fourth" | awk '/^Pages:/ { print $2 }')
[ "$got" = "$pages" ] || fail "held pages printed as $got pages, the report $pages"
echo "ok: held pages -> $got pages"

# Cancelled on page 2, page 1 already painted: the job is withdrawn, the queue gets nothing.
jobs_before=$(lpstat -W all -o 2>/dev/null | wc -l)
out=$("$tool" "$template" "$rows" "" cancel:40 2>&1); rc=$?
[ "$rc" = 1 ] || fail "a cancelled print gave exit $rc: $out"
sleep 2
jobs_after=$(lpstat -W all -o 2>/dev/null | wc -l)
[ "$jobs_after" = "$jobs_before" ] || fail "a cancelled print sent a job: $(lpstat -W all -o 2>&1)"
made=$(find "$dir/out" -name '*.pdf' | wc -l)
[ "$made" = 5 ] || fail "a cancelled print made a PDF ($made PDFs)"
echo "ok: cancelled print -> no job"

# This server with its default queue, named by CUPS_SERVER as a machine's own server would be:
# the print command's tests run as deterministically as without it, none skipped, and it gets
# no job from them.
jobs_before=$(lpstat -W all -o 2>/dev/null | wc -l)
out=$("$report_tests" --gtest_filter='PrintCommandTest.*' 2>&1) || fail "print command tests: $out"
! echo "$out" | grep -q '^\[  SKIPPED \]' || fail "print command tests skipped: $(echo "$out" | grep SKIPPED)"
sleep 2
jobs_after=$(lpstat -W all -o 2>/dev/null | wc -l)
made=$(find "$dir/out" -name '*.pdf' | wc -l)
[ "$jobs_after" = "$jobs_before" ] && [ "$made" = 5 ] \
  || fail "the print command's tests printed on the environment's server: $(lpstat -W all -o 2>&1)"
echo "ok: print command tests -> no job on the environment's server"

# A queue that refuses jobs: the engine must raise its error instead of reporting success.
cupsreject "$queue" || fail "cupsreject failed"
msg=$("$tool" "$template" 3 2>&1); rc=$?
[ "$rc" = 2 ] || fail "printing to a queue that refuses jobs gave exit $rc: $msg"
echo "$msg" | tail -1 | grep -Eq "^Принтер \"$queue\" не принял задание: .+" \
  || fail "the refusal does not name the printer, then the reason: $msg"
echo "ok: refused job -> $(echo "$msg" | tail -1)"

# The same refusal met by the print command, this server named to the test as the project's.
test=PrintCommandTest.APrinterErrorEndsTheCommandInTheErrorBox
out=$(VEDOM_TEST_CUPS_SERVER=$socket "$report_tests" --gtest_filter="$test" 2>&1) \
  || fail "$test against the refusing queue: $out"
echo "$out" | grep -q "^\[       OK \] $test" || fail "$test did not run: $out"
echo "ok: print command -> the refusing queue's error"

# Cancelled, then printed again in the same program: the withdrawn job leaves the print system as
# it found it, so the next print reaches the queue whole.
cupsaccept "$queue" || fail "cupsaccept failed"
seen=$(find "$dir/out" -name '*.pdf' | tr '\n' ' ')
out=$("$tool" "$template" "$rows" "" cancel:40,again 2>&1); rc=$?
[ "$rc" = 0 ] || fail "the print after a cancelled one gave exit $rc: $out"
again=$(next_pdf "$seen")
[ -n "$again" ] || fail "no PDF for the print after a cancelled one; jobs: $(lpstat -W all -o 2>&1)"
got=$(pdfinfo "$again" | awk '/^Pages:/ { print $2 }')
[ "$got" = "$(echo "$out" | tail -1)" ] || fail "the print after a cancel has $got pages: $out"
[ "$(find "$dir/out" -name '*.pdf' | wc -l)" = "$(($(echo $seen | wc -w) + 1))" ] \
  || fail "the cancelled print of the pair made a PDF too"
echo "ok: cancelled, then printed -> $got pages"
