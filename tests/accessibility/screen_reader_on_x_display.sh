#!/bin/sh
# The real program read through AT-SPI, as a screen reader reads it: on an X
# display of its own (Xvfb and openbox), in a D-Bus session of its own with
# the accessibility bus, with Qt's accessibility switched on. The reading
# and the user's actions are in read_with_screen_reader.py.
#
# Usage: screen_reader_on_x_display.sh PROGRAM
# Picks a free display number itself (QV_TEST_DISPLAYS may list the numbers
# to try) and stops every process it started. Exit status 77: a tool is
# missing (scripts/install installs them).
set -eu
program_file=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(dirname "$0")

for tool in Xvfb openbox xdotool xprop dbus-run-session; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done
# The system's Python, which has the Debian package's pyatspi (a Python of
# the user's own, first on PATH, may not).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2> /dev/null || { echo "python3-pyatspi is not installed"; exit 77; }

# Inside the D-Bus session: the program, then the reader.
if [ "${QV_IN_DBUS_SESSION:-}" != 1 ]; then
    QV_IN_DBUS_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

work=$(mktemp -d /tmp/qv-a11y.XXXXXX)
. "$here/../support/x_display.sh"
xvfb=
wm=
program=
cleanup() {
    if [ -n "$program" ]; then
        kill "$program" 2> /dev/null || true
        wait "$program" 2> /dev/null || true
    fi
    stop_process wm
    stop_process xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_x_display

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/run"
# The program's settings file goes to its current folder.
(cd "$work/run" && exec "$program_file" > "$work/program.log" 2>&1) &
program=$!

status=0
"$python" "$here/read_with_screen_reader.py" "$program" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
fi
exit "$status"
