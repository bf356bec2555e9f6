#!/bin/sh
# What a newcomer meets first, checked without installing or building
# anything: scripts/run without a display says so before it installs or
# builds; scripts/install runs apt-get directly as root, through sudo
# otherwise, and without sudo says what to do instead of failing on a missing
# command; a run from the checkout leaves no untracked settings file.
#
# Usage: newcomer_scripts.sh SOURCE-DIR
# The scripts run with stand-ins for id, sudo, dpkg-query, apt-get and cmake
# that only write down how they were called.
set -eu
src=$1

work=$(mktemp -d /tmp/qv-newcomer.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A folder of commands for PATH: the stand-ins, and links to the real tools
# the scripts use, so that nothing else on the machine (a real sudo) is seen.
bin="$work/bin"
mkdir "$bin"
for tool in sh cat grep sed mktemp chmod dirname nproc rm; do
    real=$(command -v "$tool") || { echo "$tool is not installed"; exit 77; }
    ln -s "$real" "$bin/$tool"
done
calls="$work/calls"
stand_in() {
    name=$1
    shift
    {
        echo '#!/bin/sh'
        echo "echo \"$name \$*\" >> '$calls'"
        printf '%s\n' "$@"
    } > "$bin/$name"
    chmod +x "$bin/$name"
}
stand_in cmake 'exit 1'
stand_in apt-get 'exit 0'
# Every package is missing.
stand_in dpkg-query 'exit 1'
# The user: root or not, as QV_FAKE_UID says.
stand_in id 'echo "${QV_FAKE_UID:-0}"'
add_sudo() { stand_in sudo 'exec "$@"'; }

# --- scripts/run without a display: says so, and installs and builds nothing.
: > "$calls"
status=0
env -i PATH="$bin" HOME="$work" sh "$src/scripts/run" > "$work/run.out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "scripts/run without a display ended with status 0"
grep -q 'DISPLAY' "$work/run.out" && grep -q 'WAYLAND_DISPLAY' "$work/run.out" ||
    fail "scripts/run without a display does not name DISPLAY and WAYLAND_DISPLAY: $(cat "$work/run.out")"
[ ! -s "$calls" ] || fail "scripts/run without a display went on to: $(cat "$calls")"

# --- scripts/install: how apt-get is reached, for each kind of user.
# uid, sudo there?, expected status, expected apt-get call prefix ("" none)
while read -r uid has_sudo expected_status expected_call; do
    : > "$calls"
    rm -f "$bin/sudo"
    [ "$has_sudo" = no ] || add_sudo
    status=0
    env -i PATH="$bin" HOME="$work" QV_FAKE_UID="$uid" sh "$src/scripts/install" > "$work/install.out" 2>&1 || status=$?
    case="uid $uid, sudo $has_sudo"
    [ "$status" -eq "$expected_status" ] || fail "$case: status $status, expected $expected_status: $(cat "$work/install.out")"
    first_install=$(grep -E '^(sudo|apt-get) ' "$calls" | grep -v ' update' | head -n 1 || true)
    if [ "$expected_call" = none ]; then
        [ -z "$first_install" ] || fail "$case: called $first_install"
        grep -q 'sudo is not installed' "$work/install.out" || fail "$case: does not say that sudo is missing"
        grep -q 'as root' "$work/install.out" || fail "$case: does not say to install as root"
        grep -q 'qt6-base-dev' "$work/install.out" || fail "$case: does not name the missing packages"
    else
        case "$first_install" in
        "$expected_call"*) ;;
        *) fail "$case: expected '$expected_call ...', got '$first_install'" ;;
        esac
    fi
done << 'CASES'
0 no 0 apt-get install
0 yes 0 apt-get install
1000 yes 0 sudo apt-get install
1000 no 1 none
CASES

# --- The settings file a run from the checkout writes is ignored by git.
if command -v git > /dev/null 2>&1 && git -C "$src" rev-parse --git-dir > /dev/null 2>&1; then
    for path in Quorva.INI calculator/Quorva.INI; do
        git -C "$src" check-ignore -q "$path" || fail "git does not ignore $path"
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "scripts/run and scripts/install check before they act"
