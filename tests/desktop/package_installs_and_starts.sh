#!/bin/sh
# The Debian package, built by cpack from this build tree's install rules:
# its dependencies come from the binary and apt can install it here; it
# holds the program, a valid desktop entry, the icon at every size of the
# hicolor theme and valid AppStream metainfo, all named by one application
# id; and the installed program, started by the entry's command in the home
# folder as a menu starts it, shows its window with that id as its X11
# class, keeps its settings file there and ends cleanly on SIGTERM.
#
# Usage: package_installs_and_starts.sh BUILD-DIR APPLICATION-ID
# The package is unpacked into a folder of its own, not installed. Exit
# status 77: a tool is missing (scripts/install installs them).
set -eu
build=$1
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file Xvfb openbox xdotool xprop; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/qv-package.XXXXXX)
xvfb=
wm=
program=
cleanup() {
    stop_process program
    stop_process wm
    stop_process xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
. "$here/../support/x_display.sh"

# --- The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB failed"
set -- "$work"/package/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6widgets6 libqt6gui6 libcups2 qt6-wayland; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" ||
        fail "the package does not depend on $needed: Depends: $depends"
done
if command -v apt-get > /dev/null; then
    apt-get install --simulate --no-install-recommends "$deb" > "$work/apt.log" 2>&1 ||
        fail "apt-get cannot install the package here"
fi

# --- What it installs: exactly the program and its desktop files.
dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"
desktop="$usr/share/applications/$app_id.desktop"
metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
{
    echo ./usr/bin/quorva
    echo "./usr/share/applications/$app_id.desktop"
    echo "./usr/share/metainfo/$app_id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
    echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
} | sort > "$work/expected.list"
(cd "$work/root" && find . -type f | sort) > "$work/files.list"
diff -u "$work/expected.list" "$work/files.list" > "$work/files.log" || fail "the package holds other files than expected"
[ -x "$usr/bin/quorva" ] || fail "the program is not executable"

for size in 16 22 24 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done
svg="$usr/share/icons/hicolor/scalable/apps/$app_id.svg"
file -b "$svg" | grep -q 'SVG' || fail "$svg: $(file -b "$svg")"

desktop-file-validate "$desktop" > "$work/desktop-file.log" 2>&1 || fail "desktop-file-validate rejects the entry"
[ ! -s "$work/desktop-file.log" ] || fail "desktop-file-validate has remarks on the entry"
# The metainfo with the desktop entry it launches. --no-net: the maker's
# web addresses are not reachable from here.
appstreamcli validate-tree --pedantic --no-net "$work/root" > "$work/appstream.log" 2>&1 ||
    fail "appstreamcli rejects the metainfo"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
grep -q '<release version="[0-9.]*" date="[0-9-]*"' "$metainfo" || fail "the metainfo has no release"

# --- One application id: the entry's file name (above), its icon and window
# class, the metainfo's id and launchable.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$app_id" ] || fail "the entry's icon is '$(entry Icon)', not $app_id"
[ "$(entry StartupWMClass)" = "$app_id" ] || fail "the entry's window class is '$(entry StartupWMClass)', not $app_id"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"

# --- Started from the menu: the entry's command, found on PATH, in the
# user's home folder.
command=$(entry Exec)
[ -x "$usr/bin/${command%% *}" ] || fail "the entry's command '$command' is not the installed program"
start_x_display
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
home="$work/home"
mkdir "$home"
# shellcheck disable=SC2086
(cd "$home" && HOME="$home" PATH="$usr/bin:$PATH" exec $command > "$work/program.log" 2> "$work/program.err") &
program=$!

wait_for_calculator_window "$program" || fail "the installed program showed no window"
wm_class=$(xprop -id "$window" WM_CLASS)
case "$wm_class" in
*"\"$app_id\""*) ;;
*) fail "the window's class is not $app_id: $wm_class" ;;
esac

kill -TERM "$program"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "the installed program ended with status $status on SIGTERM"
[ -f "$home/Quorva.INI" ] || fail "the program kept no Quorva.INI in the folder it was started in"
echo "the package installs the program and its desktop files as $app_id, and the program starts"
