# An X display of a test's own, with a window manager: sourced by the tests
# that need a real display.
#
#   . tests/x_display.sh
#   start_x_display WORK-FOLDER   # Xvfb on the first free number, openbox;
#                                 # exports DISPLAY; logs in WORK-FOLDER
#   stop_x_display                # stops both (call it from the EXIT trap)
# QV_TEST_DISPLAYS may list the display numbers to try.

x_display_server=
x_display_wm=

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

start_x_display() {
    x_work=$1
    display=
    candidates=${QV_TEST_DISPLAYS:-$(seq $((200 + $$ % 100)) 399)}
    for n in $candidates; do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        rm -f "$x_work/display"
        # The number is taken atomically by the server itself: one that
        # another server took meanwhile makes it exit.
        Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -displayfd 3 3> "$x_work/display" 2> "$x_work/xvfb.log" &
        x_display_server=$!
        server_settled() { [ -s "$x_work/display" ] || ! kill -0 "$x_display_server" 2> /dev/null; }
        wait_until "the X server on :$n" 20 server_settled || return 1
        if [ -s "$x_work/display" ] && kill -0 "$x_display_server" 2> /dev/null; then
            display=":$n"
            break
        fi
        wait "$x_display_server" 2> /dev/null || true
        x_display_server=
    done
    [ -n "$display" ] || { echo "no free X display among: $candidates"; return 1; }
    export DISPLAY="$display"
    openbox --sm-disable > "$x_work/openbox.log" 2>&1 &
    x_display_wm=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
    wait_until "the window manager" 20 wm_running || return 1
}

stop_x_display() {
    [ -z "$x_display_wm" ] || { kill "$x_display_wm" 2> /dev/null || true; wait "$x_display_wm" 2> /dev/null || true; }
    [ -z "$x_display_server" ] || { kill "$x_display_server" 2> /dev/null || true; wait "$x_display_server" 2> /dev/null || true; }
    x_display_wm=
    x_display_server=
}
