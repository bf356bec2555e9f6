#!/bin/sh
# Types a weekly pay slip into the calculator, prints the "Tax Details"
# report for 2023 to a PDF file, and checks that every figure on the page is
# the one the calculator shows in its 2023 column.
# Usage: report_matches_calculator.sh CALC-DRIVER headless|qt
set -eu
driver=$1
backend=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > road.calc <<'SCRIPT'
choose ?L:PERIODTYPE Weekly
focus ?L:PERIODCALC
type 2
key Tab
choose ?L:AGERANGE 65 or Older
focus ?L:DEPENDANTS
type 3
key Tab
focus ?L:MONTHLYSALARY
type 5000
key Tab
focus ?L:FRINGEBENEFITS
type 250
key Tab
focus ?L:ALLTRAVEL
type 1000
key Tab
focus ?L:PROVIDEDVEHICLE
type 500
key Tab
focus ?L:CONTRPENSION
type 300
key Tab
focus ?L:CONTRRETIREMENT
type 200
key Tab
focus ?L:CONTRMEDEMPE
type 400
key Tab
dump
click ?BUTTON1:2
focus ?G:HEADER1
type Quarterly review
key Tab
type Weekly staff
key Tab
step ?G:REPORTYEAR down
click ?OK
wait
click ?PRINT
wait
dump
click ?CLOSE
SCRIPT

args="--print-to $work/report.pdf"
[ "$backend" = qt ] && args="--qt $args"
status=0
# shellcheck disable=SC2086
"$driver" $args road.calc > dump.txt 2> driver.err || status=$?
if [ "$status" -ne 1 ]; then
    echo "calc-driver ended with status $status (expected 1, the Close button)"; cat driver.err; exit 1
fi
[ -s report.pdf ] || { echo "no report was printed"; cat driver.err; exit 1; }
pdftotext -layout report.pdf report.txt

fail=0
shown() { # the first dump's text of a control of the calculator window
    awk -F '\t' -v c="P1\$QW $1" '$1 == c { print $2; exit }' dump.txt
}
expect_line() { # LABEL VALUE: a line of the page holds the label followed by the value
    if ! grep -E "$1 +$(printf '%s' "$2" | sed 's/\./\\./g')( |\$)" report.txt > /dev/null; then
        echo "report lacks \"$1 ... $2\""; fail=1
    fi
}

taxable=$(shown '?L:TAXABLEINCOME_2')
deductions=$(shown '?L:ALLDEDUCTIONS:2')
paye=$(shown '?TAX:CALC:PAYABLE:MONTHLY_2')
uif=$(shown '?L:UIF_2')
credit=$(shown '?L:TAXCREDITPERIOD_2')
nettcash=$(shown '?L:NETTCASHINCOME_2:2')

for value in "$taxable" "$deductions" "$paye" "$uif" "$credit" "$nettcash"; do
    [ -n "$value" ] || { echo "the calculator's dump lacks a figure of its 2023 column"; cat dump.txt; exit 1; }
done

# The calculator's own 2023 column, hand-computed from the 2023 table.
[ "$taxable" = "6,450.00" ] || { echo "2023 taxable income shown: $taxable"; fail=1; }
[ "$uif" = "64.50" ] || { echo "2023 UIF shown: $uif"; fail=1; }
[ "$credit" = "93.00" ] || { echo "2023 medical tax credit shown: $credit"; fail=1; }
[ "$nettcash" = "5,035.50" ] || { echo "2023 nett cash income shown: $nettcash"; fail=1; }

expect_line "Taxable Income" "$taxable"
expect_line "Deductions" "$deductions"
expect_line "PAYE" "$paye"
expect_line "UIF" "$uif"
expect_line "Medical Tax Credit" "$credit"
expect_line "Net Disposable Income" "$nettcash"
expect_line "Basic Salary" "5,000.00"
expect_line "Use of Motor Vehicle" "500.00"
expect_line "Medical Contributions" "400.00"
for text in "Quarterly review" "Weekly staff" "Tax Details" "Age: *Over 65" "Period : *2 Weeks"; do
    grep -E "$text" report.txt > /dev/null || { echo "report lacks \"$text\""; fail=1; }
done
pages=$(pdfinfo report.pdf | awk '/^Pages:/ { print $2 }')
[ "$pages" = 1 ] || { echo "report has $pages pages, expected 1"; fail=1; }

if [ "$fail" -ne 0 ]; then
    echo "--- page text"; cat report.txt; echo "--- driver errors"; cat driver.err
    exit 1
fi
echo "the 2023 report matches the calculator's 2023 column"
