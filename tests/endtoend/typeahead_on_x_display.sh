#!/bin/sh
# Input given while the calculator is busy, on a real X display with a
# window manager: keys, mouse clicks and double-clicks, a drop list's popup
# and a character composed with a dead key. For each case the real program
# (calc-driver --qt, whose script only waits for the input from outside and
# then dumps the windows) runs twice:
#   slowly:   xdotool gives each action once the program has handled the one
#             before (it sleeps, waiting for input);
#   stopped:  the program is stopped with SIGSTOP, xdotool gives all the
#             actions, the X server holds them, and the program is resumed
#             and reads them all at once.
# Both dumps must be the same, and show the figures a user expects.
#
# Usage: typeahead_on_x_display.sh CALC-DRIVER
# Picks a free display number itself (QV_TEST_DISPLAYS may list the numbers
# to try) and stops every process it started. Exit status 77: a tool is
# missing (scripts/install installs them).
set -eu
driver=$1

for tool in Xvfb openbox xdotool xprop xwininfo setxkbmap; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done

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

# A US keyboard with dead keys (US international): ' is a dead acute.
setxkbmap -layout us -variant intl || fail "the US international keyboard layout could not be set"
setxkbmap -query | grep -q '^variant: *intl$' || fail "the keyboard is not US international"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The state of the program's main thread: T stopped, S sleeping (waiting for input).
thread_state() { sed 's/^.*) //' "/proc/$program/stat" | cut -d ' ' -f 1; }
stopped() { [ "$(thread_state)" = T ]; }
# Idle: asleep on three looks in a row, the input given so far handled (or
# ended, after the last input).
idle() {
    kill -0 "$program" 2> /dev/null || return 0
    for look in 1 2 3; do
        [ "$(thread_state 2> /dev/null)" = S ] || return 1
        sleep 0.05
    done
}

# Runs one action of a case: "key K..." (xdotool key names), "click CONTROL
# [left]" or "dclick CONTROL [left]" (a single or double click in the middle
# of the control, or 6 pixels in from its left edge), "close_calculator" (a
# click on the close button that the window manager puts in the calculator
# window's title bar; the window manager sends the window its close request).
act() {
    what=$1
    shift
    case $what in
    key) xdotool key --delay 30 "$@" ;;
    close_calculator)
        calculator=$(xdotool search --all --onlyvisible --pid "$program" --name 'Income Calculator' | head -n 1)
        [ -n "$calculator" ] || fail "no calculator window to close"
        left=$(xwininfo -id "$calculator" | sed -n 's/^ *Absolute upper-left X: *//p')
        top=$(xwininfo -id "$calculator" | sed -n 's/^ *Absolute upper-left Y: *//p')
        width=$(xwininfo -id "$calculator" | sed -n 's/^ *Width: *//p')
        # _NET_FRAME_EXTENTS: left, right, top, bottom; the button sits at the
        # right end of the title bar.
        extents=$(xprop -id "$calculator" _NET_FRAME_EXTENTS | sed 's/^.*= *//; s/,//g')
        [ -n "$extents" ] || fail "the window manager gave the calculator no frame"
        set -- $extents
        title=$3
        x=$((left + width + $2 - title / 2))
        y=$((top - title / 2))
        # The window manager takes the click once the pointer rests on the button.
        xdotool mousemove --sync "$x" "$y"
        sleep 0.3
        xdotool click 1
        ;;
    click | dclick)
        place=$(grep -F "where $1	" "$out" | tail -n 1 | cut -f 2)
        [ -n "$place" ] || fail "no place of $1 in the driver's output"
        set -- $place ${2:-middle}
        x=$((origin_x + $1 + $3 / 2))
        [ "$5" = left ] && x=$((origin_x + $1 + 6))
        y=$((origin_y + $2 + $4 / 2))
        if [ "$what" = click ]; then
            xdotool mousemove --sync "$x" "$y" click 1
        else
            xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 60 1
        fi
        ;;
    *) fail "unknown action $what" ;;
    esac
}

handled() {
    sleep 0.1
    wait_until "the program to handle $1" 30 idle || fail "$name: $1 was not handled"
}

# run_case NAME MODE: the driver's script is $work/NAME.calc; the actions,
# one a line, are in $work/NAME.actions. MODE slow or stopped.
run_case() {
    name=$1
    mode=$2
    out="$work/$name.$mode.out"
    mkdir -p "$work/$name.$mode"
    (cd "$work/$name.$mode" && exec "$driver" --qt "$work/$name.calc" > "$out" 2> "$work/$name.$mode.err") &
    program=$!
    wait_for_calculator_window "$program" || fail "$name: the calculator window did not show"
    # Ready once it has said where its controls are and waits for input.
    ready() { [ "$(grep -c '^where ' "$out" 2> /dev/null)" -eq "$(grep -c '^where ' "$work/$name.calc")" ] && idle; }
    wait_until "the program to get ready" 60 ready || fail "$name: the driver did not get ready"
    # The window that has the keyboard, and where its inside begins on the
    # screen (xwininfo counts the window manager's frame right).
    focused=$(xdotool getactivewindow 2> /dev/null || true)
    [ -n "$focused" ] || fail "$name: no window has the keyboard"
    origin_x=$(xwininfo -id "$focused" | sed -n 's/^ *Absolute upper-left X: *//p')
    origin_y=$(xwininfo -id "$focused" | sed -n 's/^ *Absolute upper-left Y: *//p')
    if [ "$mode" = stopped ]; then
        kill -STOP "$program"
        wait_until "the program to stop" 20 stopped || fail "$name: the program did not stop"
    fi
    while IFS= read -r line; do
        if [ "$mode" = stopped ]; then
            # shellcheck disable=SC2086
            act $line
            continue
        fi
        # Slowly: one key or click at a time, each handled before the next.
        set -- $line
        if [ "$1" = key ]; then
            shift
            for key in "$@"; do
                act key "$key"
                handled "$key"
            done
        else
            # shellcheck disable=SC2086
            act $line
            handled "$line"
        fi
    done < "$work/$name.actions"
    if [ "$mode" = stopped ]; then kill -CONT "$program"; fi
    ended() { ! kill -0 "$program" 2> /dev/null; }
    wait_until "the program to handle the input and end" 60 ended || fail "$name ($mode): the program did not end"
    status=0
    wait "$program" || status=$?
    program=
    [ "$status" -eq 2 ] || fail "$name ($mode): the driver ended with status $status (expected 2, the close box)"
    # A case that closes the program itself has nothing to dump.
    grep -q '^dump$' "$work/$name.calc" || return 0
    grep -E '^(P1\$QW |P18\$QUICKWINDOW |focus |beeps )' "$out" > "$work/$name.$mode.lines" ||
        fail "$name ($mode): nothing dumped"
}

# check_case NAME EXPECTED...: both ways give the same dump, which holds the
# lines expected (a control, a tab, its text).
check_case() {
    name=$1
    shift
    run_case "$name" slow
    run_case "$name" stopped
    diff -u "$work/$name.slow.lines" "$work/$name.stopped.lines" > "$work/$name.diff.log" ||
        fail "$name: input given while the program was stopped gives another result than given slowly"
    for expected in "$@"; do
        grep -qxF "$expected" "$work/$name.stopped.lines" || fail "$name: the result lacks \"$expected\""
    done
    rm -f "$work/$name.diff.log"
    echo "$name: the same as given slowly"
}

# Each case's driver script says where the controls are and waits until the case's last action has put the focus into its last control.
calculator_case() {
    name=$1
    setup=$2
    last=$3
    {
        printf '%s\n' "$setup" | sed '/^$/d'
        for control in ?L:MONTHLYSALARY ?L:PERIODTYPE ?L:AGERANGE ?L:CONTRMEDEMPE; do echo "where $control"; done
        echo "await $last"
        echo dump
    } > "$work/$name.calc"
}

# --- Keys alone, across Enter and Tab.
calculator_case keys "" "?L:FRINGEBENEFITS"
printf '%s\n' "key 1 2 Return 3 4 Tab 5 6 Return" > "$work/keys.actions"

# --- A click inside the field being typed into puts the caret there first.
calculator_case click_inside "" "?L:CONTRMEDEMPE"
printf '%s\n' "key 1 2" "click ?L:MONTHLYSALARY left" "key 3" "click ?L:CONTRMEDEMPE" > "$work/click_inside.actions"

# --- A double-click selects what was typed before it.
calculator_case double_click "" "?L:CONTRMEDEMPE"
printf '%s\n' "key 5 0 0 0" "dclick ?L:MONTHLYSALARY left" "key 7" "click ?L:CONTRMEDEMPE" > "$work/double_click.actions"

# --- A click on a drop list completes the field typed into first; Escape
# closes the list the click opened.
calculator_case click_on_list "" "?L:CONTRMEDEMPE"
printf '%s\n' "key 1 2" "click ?L:PERIODTYPE" "key Escape" "click ?L:CONTRMEDEMPE" > "$work/click_on_list.actions"

# --- A value typed into Times is completed before a click on the age list
# takes the focus there (the click is not refused).
calculator_case click_on_age_list "focus ?L:PERIODCALC" "?L:CONTRMEDEMPE"
printf '%s\n' "key 5" "click ?L:AGERANGE" "key Escape" "click ?L:CONTRMEDEMPE" > "$work/click_on_age_list.actions"

# --- Keys typed after F4 go to the list it opened.
calculator_case popup_keys "focus ?L:PERIODTYPE" "?L:CONTRMEDEMPE"
printf '%s\n' "key F4 Up Return Tab 7" "click ?L:CONTRMEDEMPE" > "$work/popup_keys.actions"

# --- A refused value keeps the focus: the list clicked does not open, and
# the correction typed next goes into the field.
calculator_case refused_value_keeps_popup_shut "focus ?L:PERIODCALC" "?L:CONTRMEDEMPE"
printf '%s\n' "key 9 9" "click ?L:PERIODTYPE" "key 5" "click ?L:CONTRMEDEMPE" > "$work/refused_value_keeps_popup_shut.actions"

# --- A dead key and a letter typed ahead into the report's header lines.
{
    echo "click ?BUTTON1:2"
    echo "focus ?G:HEADER1"
    echo "where ?G:REPORTYEAR"
    echo "await ?G:REPORTYEAR"
    echo dump
} > "$work/dead_key.calc"
printf '%s\n' "key A c m e Return C a f dead_acute e" "click ?G:REPORTYEAR" > "$work/dead_key.actions"

# --- Cancel in the report filter, then the calculator's close button in its
# title bar: the filter closes, then the calculator, and the program ends
# (run_case checks that it ends with the close box's response).
{
    echo "click ?BUTTON1:2"
    echo "where ?CANCEL"
    echo "await ?L:CONTRMEDEMPE"
} > "$work/close_after_cancel.calc"
printf '%s\n' "click ?CANCEL" "close_calculator" > "$work/close_after_cancel.actions"

check_case keys "P1\$QW ?L:MONTHLYSALARY	12.00" "P1\$QW ?L:OTHERTAXABLE	34.00" "P1\$QW ?L:OVERTIME	56.00"
check_case click_inside "P1\$QW ?L:MONTHLYSALARY	312.00"
check_case double_click "P1\$QW ?L:MONTHLYSALARY	7.00"
check_case click_on_list "P1\$QW ?L:MONTHLYSALARY	12.00" "P1\$QW ?L:PERIODTYPE	 Monthly"
check_case click_on_age_list "P1\$QW ?L:PERIODCALC	5" "beeps 0"
check_case popup_keys "P1\$QW ?L:PERIODTYPE	 Weekly" "P1\$QW ?L:DEPENDANTS	0"
check_case refused_value_keeps_popup_shut "P1\$QW ?L:PERIODCALC	5" "P1\$QW ?L:PERIODTYPE	 Monthly" "beeps 1"
check_case dead_key "P18\$QUICKWINDOW ?G:HEADER1	Acme" "P18\$QUICKWINDOW ?G:HEADER2	Café"
run_case close_after_cancel slow
run_case close_after_cancel stopped
echo "close_after_cancel: the program ends, as when given slowly"
echo "input given on $display while the program was stopped gives what it gives when given slowly"
