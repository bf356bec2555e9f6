#!/bin/sh
# The whole road of one report to the default printer: amounts typed into the
# calculator, Print, the two header lines (the first one WORD), OK, the
# preview's Print, and Close. The driver runs the Qt backend, which prints on
# the system's default printer as the program does.
#
# Without FOLDER the program runs in a temporary folder, removed afterwards.
# With FOLDER it runs there (where a report that was not printed is saved),
# and the driver's output (one "message" line per message box) is left in
# FOLDER/driver.out.
# Usage: CALC_DRIVER=... print_through_calculator.sh WORD [FOLDER]
set -eu
word=$1
if [ $# -ge 2 ]; then
    work=$2
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
cd "$work"
cat > road.calc <<SCRIPT
type 1234567.89
key Tab
type -12345.50
key Tab
click ?BUTTON1:2
focus ?G:HEADER1
type $word
key Tab
type Printed through CUPS
key Tab
click ?OK
wait
click ?PRINT
wait
click ?CLOSE
SCRIPT
status=0
"$CALC_DRIVER" --qt road.calc > driver.out 2> driver.err || status=$?
if [ "$status" -ne 1 ]; then
    echo "calc-driver ended with status $status (expected 1, the Close button)" >&2
    cat driver.err >&2
    exit 1
fi
