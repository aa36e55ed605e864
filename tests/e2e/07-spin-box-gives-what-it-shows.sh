#!/usr/bin/env bash
# The test takes from a spin box the value the box shows: "1-5" typed into the 1st Minimum is
# put back to its last value when the box is left, and 99 999 999 typed into the 2nd Maximum
# and not confirmed is clamped to 10 000 000 when the test is built, not drawn from beyond it.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
write_ini "$appdir/numora.ini" "[MAIN]" "TestType=Addition" "Calculations=2" "Number1Min=3" \
    "Number1Max=3" "Number2Min=10000000" "Number2Max=10000000" "EscExit=1"

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
# Where the boxes are at the Compact size (the window's own coordinates).
type_into() {
    xdotool mousemove --window "$win" "$1" "$2" click 1
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 30 -- "$3"
}
type_into 470 96 "1-5"      # 1st number, Minimum
type_into 590 125 99999999  # 2nd number, Maximum; stays in the box
xdotool key F9
title=$(wait_title "$win" "* - Addition test")
[ "$title" = "Numora 1.0  [64-bit] - Addition test" ] || fail "no test started: title '$title'"
answer 10000003
answer 10000003
wait_file LastTest.html
check_report LastTest.html 2 "2 (100.0%)" "0 (0.0%)" \
    "1|3 + 10 000 000|10 000 003|10 000 003|td_good|Yes" \
    "2|3 + 10 000 000|10 000 003|10 000 003|td_good|Yes"

xdotool key Escape
wait_exit 10
# What the boxes showed is what the settings keep.
check_key "$appdir/numora.ini" Number1Min 3
check_key "$appdir/numora.ini" Number2Max 10000000
