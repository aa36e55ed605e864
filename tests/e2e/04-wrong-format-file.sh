#!/usr/bin/env bash
# A test file without [MAIN] named on the command line: the error box comes first, and once it
# is dismissed the main window opens as usual; without a settings file Esc closes it.
source "$(dirname "$0")/lib.sh"

write_ini broken.NmrTest "[Test]" "TestType=Addition" "Autostart=1"
cp broken.NmrTest broken.orig

start_app broken.NmrTest
box=$(wait_window "^Numora\$")
type=$(xprop -id "$box" _NET_WM_WINDOW_TYPE)
[[ $type == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "the first window is no dialog: $type"
[ -z "$(visible_windows "$E2E_TITLE")" ] || fail "the main window came before the error box"
focus "$box"
xdotool key Return
win=$(wait_window "$E2E_TITLE")
for _ in $(seq 50); do
    [ -z "$(visible_windows "^Numora\$")" ] && break
    sleep 0.1
done
[ -z "$(visible_windows "^Numora\$")" ] || fail "the error box is still there"
# The test of the rejected file did not start.
[ "$(xdotool getwindowname "$win")" = "Numora 1.0  [64-bit]" ] ||
    fail "title '$(xdotool getwindowname "$win")'"
focus "$win"
xdotool key Escape
wait_exit 10
[ -f "$(dirname "$E2E_APP")/numora.ini" ] || fail "no settings file written"
cmp -s broken.NmrTest broken.orig || fail "the rejected file was changed"
[ ! -e LastTest.html ] || fail "a report without a test"
