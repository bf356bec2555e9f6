#!/bin/sh
# The program in a Wayland session without X: under weston (its headless
# backend) with only WAYLAND_DISPLAY set, Qt takes its Wayland platform, the
# program opens its window with the application id as the Wayland app id
# and draws it, and ends cleanly on SIGTERM. Wayland tells a program nothing
# of where its windows are: the report filter, opened and closed there, keeps
# no position in the INI file (a position read there is 0,0, which would
# pin the centred window to a corner in a later X11 session).
#
# Usage: starts_under_wayland.sh PROGRAM APPLICATION-ID CALC-DRIVER
# The compositor gets a runtime folder of its own, so its socket name is
# free. What the program says to the compositor (WAYLAND_DEBUG) shows its
# window. Exit status 77: weston is not installed (scripts/install installs
# it).
set -eu
program_file=$1
app_id=$2
driver=$3
here=$(cd "$(dirname "$0")" && pwd)

command -v weston > /dev/null || { echo "weston is not installed"; exit 77; }

work=$(mktemp -d /tmp/qv-wayland.XXXXXX)
compositor=
program=
cleanup() {
    stop_process program
    stop_process compositor
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
. "$here/../support/x_display.sh"

export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=qv-wayland
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config > "$work/weston.log" 2>&1 &
compositor=$!
compositor_ready() { [ -S "$XDG_RUNTIME_DIR/$socket" ] || ! kill -0 "$compositor" 2> /dev/null; }
wait_until "weston" 30 compositor_ready || fail "weston did not start"
kill -0 "$compositor" 2> /dev/null || fail "weston ended at once"

# A Wayland session as a desktop starts the program: no X display, no
# platform chosen for Qt.
unset DISPLAY QT_QPA_PLATFORM
# Built with the sanitizers: Qt's Wayland plugin, unloaded by the end, and
# libwayland leave allocations that no suppression can name; our own code's
# leaks are looked for by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=1
mkdir "$work/home"
(cd "$work/home" && exec "$program_file" > "$work/program.log" 2> "$work/program.err") &
program=$!

# The window: the toplevel with the application id and the calculator's
# title, its surface configured by the compositor and given a picture.
said() { sed -n "s/^.* -> $1.*$/\\1/p" "$work/program.err" | head -n 1; }
window_drawn() {
    kill -0 "$program" 2> /dev/null || return 0
    toplevel=$(said "\\(xdg_toplevel@[0-9]*\\)\\.set_app_id(\"$app_id\")")
    [ -n "$toplevel" ] || return 1
    [ -n "$(said "\\($toplevel\\)\\.set_title(\"Dorvanel Income Calculator")" ] || return 1
    xdg_surface=$(said "\\(xdg_surface@[0-9]*\\)\\.get_toplevel(new id $toplevel)")
    [ -n "$xdg_surface" ] || return 1
    surface=$(said "xdg_wm_base@[0-9]*\\.get_xdg_surface(new id $xdg_surface, \\(wl_surface@[0-9]*\\))")
    [ -n "$surface" ] && [ -n "$(said "\\($xdg_surface\\)\\.ack_configure(")" ] &&
        [ -n "$(said "\\($surface\\)\\.attach(wl_buffer@")" ]
}
wait_until "the program's window" 60 window_drawn || fail "the program showed no window under weston"
kill -0 "$program" 2> /dev/null || {
    status=0
    wait "$program" || status=$?
    program=
    fail "the program ended with status $status under weston"
}

kill -TERM "$program"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM under weston"

# The report filter opened with Print and closed with its close box, then
# the calculator (the driver clicks through the runtime: weston's headless
# backend has no keyboard or mouse).
unset WAYLAND_DEBUG
printf 'click ?BUTTON1:2\nclose\nclose\n' > "$work/filter.calc"
mkdir "$work/filter"
status=0
(cd "$work/filter" && exec "$driver" --qt "$work/filter.calc" > "$work/filter.log" 2> "$work/filter.err") || status=$?
[ "$status" -eq 2 ] || fail "the driver opening the filter under weston ended with status $status (expected 2, the close box)"
[ -f "$work/filter/Quorva.INI" ] || fail "the filter's placement was not kept"
sed -n '/^\[FILTERREPORT\]/,/^\[/p' "$work/filter/Quorva.INI" > "$work/filter-placement.log"
grep -q '^Width=' "$work/filter-placement.log" || fail "the filter's size was not kept"
! grep -q '^[XY]Pos=' "$work/filter-placement.log" || fail "under Wayland the filter kept a position"
echo "the program opens its window as $app_id under weston, keeps no position there and ends cleanly"
