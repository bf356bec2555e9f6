#!/bin/sh
# Prints the sample page through a real CUPS scheduler whose default queue is
# cups-pdf, then reads the PDF that cups-pdf wrote.
#
# The scheduler is a private one (private_cups.sh), stopped by its process id
# at the end, also when the test fails.
#
# Usage: cups_end_to_end.sh PRINT_SAMPLE_REPORT
# Exit status: 0 passed, 1 failed, 77 skipped (the scheduler cannot run here).
set -u

PROGRAM=$1
. "$(dirname "$0")/private_cups.sh"
FOUND=""

cleanup() {
    status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne "$SKIP" ] && [ -n "$WORK" ] && [ -f "$WORK/printing-starts" ] &&
        [ -d "${OUT:-}" ]; then
        echo "--- PDFs written into $OUT since printing started" >&2
        find "$OUT" -maxdepth 1 -name '*.pdf' -newer "$WORK/printing-starts" -exec ls -l {} + >&2 2>/dev/null
    fi
    cups_cleanup "$status"
    [ -n "$FOUND" ] && [ "$status" -eq 0 ] && rm -f "$FOUND"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for tool in pdftotext pdfinfo; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install installs it)"
done
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$PPD" ] || fail "the cups-pdf printer driver is missing (scripts/install installs it)"

cups_start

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
