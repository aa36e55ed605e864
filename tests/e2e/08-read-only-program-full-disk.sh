#!/usr/bin/env bash
# An installation whose folder takes no writes, with settings of its own beside the program, and
# a user whose disk fills up. The program opens with the installation's settings and writes the
# user's file; once the disk is full, closing says why in an error box, the program still ends,
# and the user's file is as it was.
source "$(dirname "$0")/lib.sh"

# The read-only folder and the small disk are mounts of a namespace of our own; a user namespace
# makes that possible without root.
if [ -z "${E2E_NAMESPACE:-}" ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "SKIP: no user and mount namespaces here"
        exit 0
    fi
    export E2E_NAMESPACE=1
    exec unshare -rm bash "$0"
fi

appdir=$(dirname "$E2E_APP")
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "EscExit=1" "Hand=kept" \
    "TestType=Multiplication"
cp "$appdir/numora.ini" preset.orig
mount --bind "$appdir" "$appdir"
mount -o remount,bind,ro "$appdir"
config="$HOME/.config"
mkdir -p "$config"
mount -t tmpfs -o size=256k tmpfs "$config"
user="$config/numora/numora.ini"

# The installation's settings are in force, and the user's own file takes them over.
start_app
win=$(wait_window "$E2E_TITLE")
check_left "$win" 100 "the installation's settings were not read"
focus "$win"
xdotool key Escape
wait_exit 10
check_key "$user" FormMain.Left 100
check_key "$user" TestType Multiplication
check_key "$user" EscExit 1
check_key "$user" Hand kept
cmp -s "$appdir/numora.ini" preset.orig || fail "the installation's settings file was changed"

# The user's disk is full now.
cp "$user" user.before
dd if=/dev/zero of="$config/filler" bs=4k 2>/dev/null || true
[ "$(df --output=avail "$config" | tail -n 1 | tr -d ' ')" = "0" ] || fail "the disk is not full"
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool key Escape
box=""
for _ in $(seq 100); do
    for id in $(visible_windows "^Numora 1.0  \[64-bit\]\$"); do
        [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE) == *_NET_WM_WINDOW_TYPE_DIALOG* ]] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box when the settings could not be written"
focus "$box"
xdotool key Return
wait_exit 10
cmp -s "$user" user.before || fail "the user's settings file was changed"
[ "$(ls -A "$config/numora")" = "numora.ini" ] || fail "left behind: $(ls -A "$config/numora")"
