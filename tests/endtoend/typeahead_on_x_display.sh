#!/bin/sh
# Keys typed while the calculator is busy, on a real X display with a window
# manager. The real program (calc-driver --qt, its script only waits for the
# keys from outside and then dumps the window) is stopped with SIGSTOP, the
# keys are typed with xdotool and held by the X server, and the program is
# resumed and reads them all at once. The figures must equal those of the
# same keys typed one at a time (the driver's own "key" lines, each handled
# before the next), and be the amounts typed.
#
# Usage: typeahead_on_x_display.sh CALC-DRIVER
# Picks a free display number itself (QV_TEST_DISPLAYS may list the numbers
# to try) and stops every process it started. Exit status 77: a tool is
# missing (scripts/install installs them).
set -eu
driver=$1

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done

# The keys, by the driver's names; xdotool calls Enter "Return".
keys="1 2 Enter 3 4 Tab 5 6 Enter"
xdotool_keys=$(printf '%s\n' $keys | sed 's/^Enter$/Return/' | tr '\n' ' ')
last_focus='?L:FRINGEBENEFITS' # where those keys leave the focus

work=$(mktemp -d /tmp/qv-typeahead.XXXXXX)
xvfb=
wm=
program=
cleanup() {
    if [ -n "$program" ]; then
        kill -CONT "$program" 2> /dev/null || true
        kill "$program" 2> /dev/null || true
        wait "$program" 2> /dev/null || true
    fi
    [ -z "$wm" ] || { kill "$wm" 2> /dev/null || true; wait "$wm" 2> /dev/null || true; }
    [ -z "$xvfb" ] || { kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

. "$(dirname "$0")/../support/x_display.sh"

# --- A display of our own, with a window manager.
start_x_display

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The calculator's own lines of a dump (control and text), focus included.
calculator_lines() { grep -E '^(P1\$QW |focus P1\$QW )' "$1"; }

# --- One key at a time: the driver gives each key when the program waits.
{
    for key in $keys; do echo "key $key"; done
    echo dump
} > "$work/slow.calc"
mkdir "$work/slow"
(cd "$work/slow" && "$driver" --qt "$work/slow.calc" > "$work/slow.out" 2> "$work/slow.err") || {
    status=$?
    [ "$status" -eq 2 ] || fail "the driver typing slowly ended with status $status (expected 2, the close box)"
}

# --- Typed ahead: the program is stopped while xdotool types.
printf 'await %s\ndump\n' "$last_focus" > "$work/burst.calc"
mkdir "$work/burst"
(cd "$work/burst" && exec "$driver" --qt "$work/burst.calc" > "$work/burst.out" 2> "$work/burst.err") &
program=$!

wait_for_calculator_window "$program" || fail "the calculator window did not show"
xdotool windowactivate "$window" 2> /dev/null || true
has_keyboard() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$window" ] || [ "$(xdotool getactivewindow 2> /dev/null)" = "$window" ]; }
wait_until "the calculator to get the keyboard" 20 has_keyboard || fail "the calculator window did not get the keyboard"

kill -STOP "$program"
stopped() { [ "$(sed 's/^.*) //' "/proc/$program/stat" | cut -d ' ' -f 1)" = T ]; }
wait_until "the program to stop" 20 stopped || fail "the program did not stop"
# shellcheck disable=SC2086
xdotool key --delay 30 $xdotool_keys
kill -CONT "$program"

ended() { ! kill -0 "$program" 2> /dev/null; }
wait_until "the program to handle the keys and end" 60 ended || fail "the program did not end after the keys"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 2 ] || fail "the driver typed ahead ended with status $status (expected 2, the close box)"

# --- The same figures both ways, and the amounts typed.
calculator_lines "$work/slow.out" > "$work/slow.lines" || fail "the slow run dumped nothing"
calculator_lines "$work/burst.out" > "$work/burst.lines" || fail "the typed-ahead run dumped nothing"
if ! diff -u "$work/slow.lines" "$work/burst.lines" > "$work/diff.log"; then
    fail "typed ahead, the calculator shows other figures than typed slowly"
fi
for expected in "?L:MONTHLYSALARY	12.00" "?L:OTHERTAXABLE	34.00" "?L:OVERTIME	56.00"; do
    grep -qxF "P1\$QW $expected" "$work/burst.lines" || fail "typed ahead, the calculator lacks $expected"
done
echo "keys typed ahead on $display give the figures of the same keys typed slowly"
