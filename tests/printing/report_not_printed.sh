#!/bin/sh
# Every way the report can fail to reach the printer ends, within seconds,
# with a message box that says it was not printed and why, and the page saved
# as "Tax Details 2024.pdf" in the program's folder; a printer that takes the
# job gets the page, and there is no message and no file.
#
# Runs the whole road through the calculator (print_through_calculator.sh,
# the real program on the Qt backend) and the test tool print_sample_report
# against a private CUPS scheduler (private_cups.sh) with one printer, KEEP,
# whose backend keeps every job it gets:
#   no default printer, accepting, rejecting (cupsreject), over its quota,
#   the scheduler stopped (SIGSTOP), no scheduler at all.
#
# Usage: CALC_DRIVER=... report_not_printed.sh PRINT_SAMPLE_REPORT PRINT_THROUGH_CALCULATOR
# Exit status: 0 passed, 1 failed, 77 skipped (the scheduler cannot run here).
set -u

SAMPLE=$1
ROAD=$2
. "$(dirname "$0")/private_cups.sh"
trap 'cups_cleanup $?' EXIT
trap 'exit 1' INT TERM HUP

# A generous bound for "within seconds": the program gives up on a silent
# print service after 5 s; the run itself takes a second or two.
MOST_SECONDS=20
TAB=$(printf '\t')

command -v pdftotext >/dev/null 2>&1 || fail "pdftotext is missing (scripts/install installs it)"
cups_start
mkdir -p "$WORK/kept" "$WORK/home" "$WORK/runs"
# No lpoptions of the user running the test: the scheduler's default rules.
HOME=$WORK/home
export HOME
lpadmin -p KEEP -v "keep:$WORK/kept" -m raw -o printer-is-shared=no -E 2>/dev/null ||
    fail "lpadmin could not add the printer KEEP"

# Runs the calculator's road with WORD as the first header line in a folder
# of its own; sets RUN (the folder) and SECONDS_TAKEN.
road() {
    RUN=$WORK/runs/$1
    started=$(date +%s)
    sh "$ROAD" "$1" "$RUN" || fail "$1: the road through the calculator did not end with Close"
    SECONDS_TAKEN=$(($(date +%s) - started))
}

# The road's report was not printed: one message box that says so and why
# (WHY, a part of its text) and names the file, and the file holds the page.
expect_kept() {
    road "$1"
    why=$2
    messages=$(grep "^message " "$RUN/driver.out")
    [ "$(printf '%s\n' "$messages" | grep -c .)" -eq 1 ] || fail "$1: not one message box:
$(cat "$RUN/driver.out")"
    case "$messages" in
    "message Printing${TAB}The report was not printed.\\n"*"$why"*"It was saved instead as the PDF file \"Tax Details 2024.pdf\" in the folder $RUN."*) ;;
    *) fail "$1: the message does not say what happened:
$messages" ;;
    esac
    [ "$SECONDS_TAKEN" -le "$MOST_SECONDS" ] || fail "$1: the message came after $SECONDS_TAKEN s"
    [ -f "$RUN/Tax Details 2024.pdf" ] || fail "$1: no \"Tax Details 2024.pdf\" in $RUN: $(ls "$RUN")"
    text=$(pdftotext -layout "$RUN/Tax Details 2024.pdf" -) || fail "$1: pdftotext cannot read the saved file"
    for expected in "$1" "Printed through CUPS" "Tax Details" "1,234,567.89"; do
        printf '%s\n' "$text" | grep -q -F -- "$expected" || fail "$1: \"$expected\" is not in the saved file:
$text"
    done
    echo "$1: not printed, said why within $SECONDS_TAKEN s, page saved"
}

# The printer KEEP got a job that holds WORD (it may still be on its way).
expect_job_with() {
    tries=0
    until for job in "$WORK"/kept/job-*; do
        [ -f "$job" ] && pdftotext "$job" - 2>/dev/null | grep -q -F -- "$1" && break
        false
    done; do
        tries=$((tries + 1))
        [ "$tries" -le 60 ] || fail "the printer got no job with \"$1\" within 30 s: $(ls "$WORK/kept")"
        sleep 0.5
    done
}

expect_refused_sample() {
    out=$("$SAMPLE" "sample-$1" 2>&1) && fail "$1: print_sample_report says it printed"
    printf '%s\n' "$out" | grep -q -F -- "$2" || fail "$1: print_sample_report says: $out"
}

expect_kept no-default-printer "There is no default printer"

lpadmin -d KEEP || fail "lpadmin could not make KEEP the default printer"
"$SAMPLE" sample-accepted || fail "print_sample_report did not print on a printer that accepts jobs"
expect_job_with sample-accepted
road accepted
grep "^message " "$RUN/driver.out" && fail "accepted: a message box came up"
ls "$RUN"/*.pdf 2>/dev/null && fail "accepted: a PDF file was saved"
expect_job_with accepted
echo "accepted: printed, no message, no file"

cupsreject KEEP || fail "cupsreject failed"
expect_refused_sample rejecting "is not accepting jobs"
expect_kept rejecting "The printer \"KEEP\" is not accepting jobs."
cupsaccept KEEP || fail "cupsaccept failed"

# A quota of 1 kB a day, already used by the jobs above.
lpadmin -p KEEP -o job-quota-period=86400 -o job-k-limit=1 || fail "lpadmin could not set a quota"
expect_refused_sample over-quota "Quota limit reached."
expect_kept over-quota "The printer \"KEEP\" refused the job: Quota limit reached."
lpadmin -p KEEP -o job-quota-period=0 -o job-k-limit=0 || fail "lpadmin could not lift the quota"

cups_signal STOP || fail "cannot stop the scheduler"
expect_kept scheduler-stopped "The print service (CUPS) did not answer within 5 seconds."
cups_signal CONT

cups_stop
expect_kept no-scheduler "The print service (CUPS) is not running"
exit 0
