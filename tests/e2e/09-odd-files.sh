#!/usr/bin/env bash
# A named pipe as the settings file, and in the language folder a pipe, a link to /dev/zero and a
# file whose reads fail: the program starts all the same with one message (the unreadable
# language file), and at exit reports that it leaves the pipe as it is. Opened, a pipe would
# wait for a writer for ever and /dev/zero would never end.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
mkfifo "$appdir/numora.ini" "$appdir/lang/Fifo.ini"
ln -s /dev/zero "$appdir/lang/Zero.ini"
# Reading the start of a process's memory fails whoever reads it, root too.
ln -s /proc/self/mem "$appdir/lang/Locked.ini"

dialog() {
    local id
    for _ in $(seq 100); do
        for id in $(visible_windows "$1"); do
            if [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE) == *_NET_WM_WINDOW_TYPE_DIALOG* ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "no message box '$1'"
}

start_app
box=$(dialog "^Numora 1.0  \[64-bit\]\$")
# Only one message at start-up: once it is gone the main window is all there is.
focus "$box"
xdotool key Return
win=$(wait_window "$E2E_TITLE")
for _ in $(seq 20); do
    [ "$(visible_windows "$E2E_TITLE" | wc -l)" -eq 1 ] && break
    sleep 0.1
done
[ "$(visible_windows "$E2E_TITLE" | wc -l)" -eq 1 ] || fail "more than one message at start-up"
focus "$win"
xdotool key Escape
box=$(dialog "^Numora 1.0  \[64-bit\]\$")
focus "$box"
xdotool key Return
wait_exit 10
[ -p "$appdir/numora.ini" ] || fail "the pipe named like the settings file was replaced"
[ -p "$appdir/lang/Fifo.ini" ] || fail "the pipe in the language folder was replaced"
