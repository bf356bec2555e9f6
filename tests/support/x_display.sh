# Shared by the tests that run the real program on a display (sourced, not
# run): waiting with a guard, the report of a failure with the logs of
# $work, an X display of the test's own with a window manager, and the
# calculator's window on it.

# Runs the command until it succeeds, checking every 50 ms; after $2
# seconds it gives up (a guard against hanging, not a timing).
wait_until() {
    what=$1
    limit=$(($2 * 20))
    shift 2
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -ge "$limit" ]; then
            echo "gave up waiting for $what"
            return 1
        fi
        sleep 0.05
    done
}

fail() {
    echo "$*"
    for log in "$work"/*.err "$work"/*.log "$work"/*.out; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 60 "$log"; }
    done
    exit 1
}

# Stops a process this test started (its id in the named variable) and
# forgets it.
stop_process() {
    eval "pid=\${$1}"
    if [ -n "$pid" ]; then
        kill "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    fi
    eval "$1="
}

# Starts Xvfb on the first free display number, taken atomically by the
# server itself (a number another server took meanwhile makes it exit), and
# openbox on it; sets DISPLAY, xvfb and wm. QV_TEST_DISPLAYS may list the
# numbers to try.
start_x_display() {
    display=
    candidates=${QV_TEST_DISPLAYS:-$(seq $((200 + $$ % 100)) 399)}
    for n in $candidates; do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        rm -f "$work/display"
        Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -displayfd 3 3> "$work/display" 2> "$work/xvfb.log" &
        xvfb=$!
        # Ready once it has written its display number; gone when the number was taken.
        server_settled() { [ -s "$work/display" ] || ! kill -0 "$xvfb" 2> /dev/null; }
        wait_until "the X server on :$n" 20 server_settled || fail "Xvfb did not start"
        if [ -s "$work/display" ] && kill -0 "$xvfb" 2> /dev/null; then
            display=":$n"
            break
        fi
        wait "$xvfb" 2> /dev/null || true
        xvfb=
    done
    [ -n "$display" ] || fail "no free X display among: $candidates"
    export DISPLAY="$display"

    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    wm=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
    wait_until "the window manager" 20 wm_running || fail "openbox did not start"
}

# Waits until the process $1 shows the calculator window; sets window.
wait_for_calculator_window() {
    shown_by=$1
    window=
    calculator_shown() {
        window=$(xdotool search --onlyvisible --pid "$shown_by" --name 'Income Calculator' 2> /dev/null | head -n 1)
        [ -n "$window" ]
    }
    wait_until "the calculator window" 60 calculator_shown
}
