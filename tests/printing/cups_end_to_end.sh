#!/bin/sh
# Prints the sample page through a real CUPS scheduler whose default queue is
# cups-pdf, then reads the PDF that cups-pdf wrote.
#
# The scheduler is a private one: its own configuration, spool and socket in
# a temporary folder, so the machine's printers and any scheduler already
# running are left alone. It is stopped by its process id at the end, also
# when the test fails.
#
# Usage: cups_end_to_end.sh PRINT_SAMPLE_REPORT
# Exit status: 0 passed, 1 failed, 77 skipped (the scheduler cannot run here).
set -u

PROGRAM=$1
SKIP=77

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# cupsd must run as root (its backends need it).
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        SUDO="sudo -n"
    else
        echo "SKIPPED: the CUPS scheduler needs root, and this user is not root and has no sudo." >&2
        exit $SKIP
    fi
fi

for tool in /usr/sbin/cupsd lpadmin lpstat pdftotext pdfinfo; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install installs it)"
done
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$PPD" ] || fail "the cups-pdf printer driver is missing (scripts/install installs it)"

WORK=$(mktemp -d /tmp/qv-cups.XXXXXX) || fail "cannot make a temporary folder"
chmod 755 "$WORK"
CUPSD_PID=""
FOUND=""

# "lpstat -r" ends with status 0 whether a scheduler answers or not; only
# its words tell.
scheduler_answers() {
    [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

# What the scheduler knew when the test failed (asked while it still runs):
# its printers and their states, the default, every job with its state and
# reasons; then its log, and what cups-pdf wrote since printing started.
report_failure() {
    if [ -n "$CUPSD_PID" ] && $SUDO kill -0 "$CUPSD_PID" 2>/dev/null; then
        echo "--- scheduler state (lpstat -t)" >&2
        LC_ALL=C lpstat -t >&2 2>&1
        echo "--- jobs, completed ones too (lpstat -W all -l -o)" >&2
        LC_ALL=C lpstat -W all -l -o >&2 2>&1
    elif [ -n "$CUPSD_PID" ]; then
        echo "--- the scheduler had stopped; its own output:" >&2
        cat "$WORK/log/cupsd.out" >&2
    fi
    for log in error_log page_log; do
        if [ -s "$WORK/log/$log" ]; then
            echo "--- scheduler $log" >&2
            tail -n 200 "$WORK/log/$log" >&2
        fi
    done
    if [ -f "$WORK/printing-starts" ] && [ -d "${OUT:-}" ]; then
        echo "--- PDFs written into $OUT since printing started" >&2
        find "$OUT" -maxdepth 1 -name '*.pdf' -newer "$WORK/printing-starts" -exec ls -l {} + >&2 2>/dev/null
    fi
}

cleanup() {
    status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne "$SKIP" ] && report_failure
    if [ -n "$CUPSD_PID" ]; then
        $SUDO kill "$CUPSD_PID" 2>/dev/null
        wait "$CUPSD_PID" 2>/dev/null
    fi
    [ -n "$FOUND" ] && [ "$status" -eq 0 ] && rm -f "$FOUND"
    $SUDO rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$WORK/root/ppd" "$WORK/spool/tmp" "$WORK/cache" "$WORK/state" "$WORK/log"
# Job numbers of a fresh scheduler start at 1, and cups-pdf names its files
# after them; start this one's at a number of its own, so that runs in other
# build folders at the same time do not write over each other's PDF.
printf 'NextJobId %d\n' $(( $$ + 1000 )) >"$WORK/cache/job.cache"
cat >"$WORK/root/cupsd.conf" <<CONF
Listen $WORK/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$WORK/root/cups-files.conf" <<CONF
ServerRoot $WORK/root
RequestRoot $WORK/spool
TempDir $WORK/spool/tmp
CacheDir $WORK/cache
StateDir $WORK/state
ErrorLog $WORK/log/error_log
AccessLog $WORK/log/access_log
PageLog $WORK/log/page_log
Printcap $WORK/printcap
SystemGroup root
FileDevice No
CONF

# Every CUPS client below talks to the private scheduler only.
CUPS_SERVER=$WORK/cups.sock
export CUPS_SERVER
unset PRINTER LPDEST

$SUDO /usr/sbin/cupsd -f -c "$WORK/root/cupsd.conf" -s "$WORK/root/cups-files.conf" \
    >"$WORK/log/cupsd.out" 2>&1 &
CUPSD_PID=$!

tries=0
until scheduler_answers; do
    if ! $SUDO kill -0 "$CUPSD_PID" 2>/dev/null; then
        if [ -z "$SUDO" ] && grep -qi "permission\|operation not permitted" "$WORK/log/cupsd.out"; then
            cat "$WORK/log/cupsd.out" >&2
            echo "SKIPPED: the CUPS scheduler cannot run on this machine." >&2
            CUPSD_PID=""
            exit $SKIP
        fi
        fail "the CUPS scheduler stopped at start"
    fi
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || fail "the CUPS scheduler did not answer within 30 s"
    sleep 0.2
done

lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo \
    -o printer-is-shared=no -o PageSize=a4 -E 2>"$WORK/log/lpadmin.out" ||
    { cat "$WORK/log/lpadmin.out" >&2; fail "lpadmin could not add the PDF printer"; }
lpadmin -d PDF || fail "lpadmin could not make PDF the default printer"
lpstat -d | grep -q "PDF" || fail "PDF is not the default printer: $(lpstat -d)"

# cups-pdf writes into the home of the job's owner, under a name of its own:
# take the PDF written after this point that holds this run's word.
if [ "$(id -u)" -eq 0 ]; then OUT=/root/PDF; else OUT=$HOME/PDF; fi
touch "$WORK/printing-starts"
WORD="check-$$-$(date +%s)"

"$PROGRAM" "$WORD" || fail "the default printer target did not print"

# The file is complete once the job has left the queue.
tries=0
while :; do
    if [ -z "$(lpstat -o PDF 2>/dev/null)" ]; then
        FOUND=$(find "$OUT" -maxdepth 1 -name '*.pdf' -newer "$WORK/printing-starts" 2>/dev/null |
            while IFS= read -r candidate; do
                if pdftotext "$candidate" - 2>/dev/null | grep -q -F -- "$WORD"; then
                    printf '%s\n' "$candidate"
                    break
                fi
            done)
        [ -n "$FOUND" ] && break
    fi
    tries=$((tries + 1))
    [ "$tries" -le 120 ] || fail "cups-pdf wrote no complete PDF with \"$WORD\" into $OUT within 60 s"
    sleep 0.5
done

TEXT=$(pdftotext -layout "$FOUND" -) || fail "pdftotext cannot read $FOUND"
for expected in "$WORD" "Printed through CUPS" "Tax Details" "Basic Salary" "1,234,567.89" "-12,345.50"; do
    printf '%s\n' "$TEXT" | grep -q -F -- "$expected" ||
        fail "\"$expected\" is not in the printed PDF $FOUND:
$TEXT"
done
pdfinfo "$FOUND" | grep -q "Pages: *1$" || fail "the printed PDF does not have exactly one page"
pdfinfo "$FOUND" | grep -q "(A4)" || fail "the printed PDF is not A4"

echo "Printed through CUPS to $FOUND: the page reads back as printed."
exit 0
