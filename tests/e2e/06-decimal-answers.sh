#!/usr/bin/env bash
# Answers are read as decimal numbers, whatever zeros lead them: "08" is eight and right,
# "010" is ten, "-010" minus ten and "0" zero, all wrong for 4 + 4; none of them is refused.
source "$(dirname "$0")/lib.sh"

fixed_test_file eight.NmrTest Addition 4 4 4

start_app eight.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
for typed in 08 010 -010 0; do
    answer "$typed"
    sleep 0.2
    # An "Invalid integer" box would be a second window of the program.
    [ "$(visible_windows "Numora" | wc -l)" -eq 1 ] || fail "a message came up for '$typed'"
done
wait_file LastTest.html
check_report LastTest.html 4 "1 (25.0%)" "3 (75.0%)" \
    "1|4 + 4|8|8|td_good|Yes" \
    "2|4 + 4|8|10|td_wrong|No" \
    "3|4 + 4|8|-10|td_wrong|No" \
    "4|4 + 4|8|0|td_wrong|No"

xdotool key Escape
wait_exit 10
