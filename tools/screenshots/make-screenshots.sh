#!/bin/sh
# Makes the README's pictures with the program's own tools: the calculator,
# the report filter and the print preview as the Qt backend draws them
# (offscreen), and the printed "Tax Details" page (PDF turned into PNG).
# Usage: tools/screenshots/make-screenshots.sh BUILD-DIR [OUT-DIR]
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$root/docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work"

cat > road.calc <<SCRIPT
type 20000
key Tab
focus ?L:ALLTRAVEL
type 1500
key Tab
focus ?L:CONTRPENSION
type 1500
key Tab
focus ?L:CONTRMEDEMPE
type 1200
key Tab
focus ?L:DEPENDANTS
type 2
key Tab
shot $work/calculator.png
click ?BUTTON1:2
focus ?G:HEADER1
type Salary review
key Tab
type March payroll
key Tab
shot $work/filter.png
click ?OK
wait
shot $work/preview.png
click ?PRINT
wait
click ?CLOSE
SCRIPT

status=0
"$build/tools/calc-driver/calc-driver" --qt --print-to "$work/report.pdf" road.calc > /dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || { echo "calc-driver ended with status $status" >&2; exit 1; }

# A shot names each open window; the innermost one is the last.
cp "$work/calculator.png" "$out/calculator.png"
cp "$(ls "$work"/filter*.png | sort -V | tail -1)" "$out/filter.png"
cp "$(ls "$work"/preview*.png | sort -V | tail -1)" "$out/preview.png"
pdftoppm -png -r 70 -singlefile "$work/report.pdf" "$out/report-page"
echo "pictures written to $out"
