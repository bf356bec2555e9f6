# A private CUPS scheduler for tests (sourced, not run): its own
# configuration, spool, programs folder and socket in a temporary folder, so
# the machine's printers and any scheduler already running are left alone,
# and several tests may run one each at the same time.
#
# Besides the machine's printer drivers and backends it knows one more
# backend, "keep": a printer with the device "keep:FOLDER" writes every job
# it gets, unchanged, into FOLDER as job-N.
#
#   . private_cups.sh
#   cups_start          # exits 77 when no scheduler can run here
#   lpadmin ...         # every CUPS client talks to the private scheduler
#   cups_stop           # also done at exit
#
# Sets WORK (the temporary folder), CUPSD_PID, SUDO ("" or "sudo -n") and
# CUPS_SERVER (exported). A script that sets its own EXIT trap calls
# cups_cleanup from it.

SKIP=77
CUPSD_PID=""
WORK=""
SUDO=""

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# "lpstat -r" ends with status 0 whether a scheduler answers or not; only
# its words tell.
scheduler_answers() {
    [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

# What the scheduler knew when the test failed (asked while it still runs):
# its printers and their states, the default, every job with its state and
# reasons; then its log.
cups_report_failure() {
    if [ -n "$CUPSD_PID" ] && $SUDO kill -0 "$CUPSD_PID" 2>/dev/null; then
        cups_signal CONT 2>/dev/null
        echo "--- scheduler state (lpstat -t)" >&2
        LC_ALL=C lpstat -t >&2 2>&1
        echo "--- jobs, completed ones too (lpstat -W all -l -o)" >&2
        LC_ALL=C lpstat -W all -l -o >&2 2>&1
    elif [ -n "$CUPSD_PID" ]; then
        echo "--- the scheduler had stopped; its own output:" >&2
        cat "$WORK/log/cupsd.out" >&2
    fi
    for log in error_log page_log; do
        if [ -s "$WORK/log/$log" ]; then
            echo "--- scheduler $log" >&2
            tail -n 200 "$WORK/log/$log" >&2
        fi
    done
}

# Sends a signal to the scheduler itself (not to sudo in front of it).
cups_signal() {
    pid=$CUPSD_PID
    if [ -n "$SUDO" ]; then
        pid=$(ps -o pid= --ppid "$CUPSD_PID" | tr -d ' ')
    fi
    $SUDO kill "-$1" "$pid"
}

cups_stop() {
    if [ -n "$CUPSD_PID" ]; then
        cups_signal CONT 2>/dev/null
        $SUDO kill "$CUPSD_PID" 2>/dev/null
        wait "$CUPSD_PID" 2>/dev/null
        CUPSD_PID=""
    fi
}

# Stops the scheduler and removes the folder; on a failure first reports
# what the scheduler knew.
cups_cleanup() {
    status=$1
    [ "$status" -ne 0 ] && [ "$status" -ne "$SKIP" ] && cups_report_failure
    cups_stop
    [ -n "$WORK" ] && $SUDO rm -rf "$WORK"
}

cups_start() {
    # cupsd must run as root (its backends need it).
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            SUDO="sudo -n"
        else
            echo "SKIPPED: the CUPS scheduler needs root, and this user is not root and has no sudo." >&2
            exit $SKIP
        fi
    fi
    for tool in /usr/sbin/cupsd lpadmin lpstat; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install installs it)"
    done

    WORK=$(mktemp -d /tmp/qv-cups.XXXXXX) || fail "cannot make a temporary folder"
    chmod 755 "$WORK"
    mkdir -p "$WORK/root/ppd" "$WORK/spool/tmp" "$WORK/cache" "$WORK/state" "$WORK/log"
    # Job numbers of a fresh scheduler start at 1, and cups-pdf names its
    # files after them; start this one's at a number of its own, so that runs
    # in other build folders at the same time do not write over each other's
    # PDF.
    printf 'NextJobId %d\n' $(($$ + 1000)) >"$WORK/cache/job.cache"

    # The machine's programs, and the keep backend. The scheduler runs a
    # backend only when root owns it and its folder and no one else may
    # change them.
    $SUDO mkdir -p "$WORK/bin/backend"
    for part in /usr/lib/cups/*; do
        [ "$(basename "$part")" = backend ] || $SUDO ln -s "$part" "$WORK/bin/"
    done
    for backend in /usr/lib/cups/backend/*; do
        $SUDO ln -s "$backend" "$WORK/bin/backend/"
    done
    cat >"$WORK/keep" <<'BACKEND'
#!/bin/sh
# CUPS backend: keeps each job unchanged in the folder of its device URI.
if [ $# -eq 0 ]; then
    echo 'direct keep "Unknown" "Keeps every job in a folder"'
    exit 0
fi
folder=${DEVICE_URI#keep:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$folder/job-$1.part" || exit 1
chmod 644 "$folder/job-$1.part"
mv "$folder/job-$1.part" "$folder/job-$1"
BACKEND
    $SUDO install -o root -m 700 "$WORK/keep" "$WORK/bin/backend/keep"
    $SUDO chown -R root "$WORK/bin"

    cat >"$WORK/root/cupsd.conf" <<CONF
Listen $WORK/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$WORK/root/cups-files.conf" <<CONF
ServerRoot $WORK/root
ServerBin $WORK/bin
RequestRoot $WORK/spool
TempDir $WORK/spool/tmp
CacheDir $WORK/cache
StateDir $WORK/state
ErrorLog $WORK/log/error_log
AccessLog $WORK/log/access_log
PageLog $WORK/log/page_log
Printcap $WORK/printcap
SystemGroup root
FileDevice No
CONF

    # Every CUPS client from here on talks to the private scheduler only.
    CUPS_SERVER=$WORK/cups.sock
    export CUPS_SERVER
    unset PRINTER LPDEST

    $SUDO /usr/sbin/cupsd -f -c "$WORK/root/cupsd.conf" -s "$WORK/root/cups-files.conf" \
        >"$WORK/log/cupsd.out" 2>&1 &
    CUPSD_PID=$!

    tries=0
    until scheduler_answers; do
        if ! $SUDO kill -0 "$CUPSD_PID" 2>/dev/null; then
            if [ -z "$SUDO" ] && grep -qi "permission\|operation not permitted" "$WORK/log/cupsd.out"; then
                cat "$WORK/log/cupsd.out" >&2
                echo "SKIPPED: the CUPS scheduler cannot run on this machine." >&2
                CUPSD_PID=""
                exit $SKIP
            fi
            fail "the CUPS scheduler stopped at start"
        fi
        tries=$((tries + 1))
        [ "$tries" -le 150 ] || fail "the CUPS scheduler did not answer within 30 s"
        sleep 0.2
    done
}
