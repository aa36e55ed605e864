#!/usr/bin/env bash
# Two wrong answers of four, then F8: the retry asks exactly those two again, and its report
# holds them alone. E2E_SHOTS, when set, names a folder for the screenshots.
source "$(dirname "$0")/lib.sh"

fixed_test_file retry.NmrTest Addition 4 6 7
shots=${E2E_SHOTS:-$E2E_WORK}

start_app retry.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
answer 13
answer 5
answer 13
answer 9
wait_file LastTest.html
check_report LastTest.html 4 "2 (50.0%)" "2 (50.0%)" \
    "1|6 + 7|13|13|td_good|Yes" \
    "2|6 + 7|13|5|td_wrong|No" \
    "3|6 + 7|13|13|td_good|Yes" \
    "4|6 + 7|13|9|td_wrong|No"
sleep 0.5
import -window root "$shots/12-results-with-retry.png" || fail "no screenshot"
rm LastTest.html

xdotool key F8
sleep 0.5
import -window root "$shots/12-retry-run.png" || fail "no screenshot"
answer 13
answer 13
wait_file LastTest.html
check_report LastTest.html 2 "2 (100.0%)" "0 (0.0%)" \
    "1|6 + 7|13|13|td_good|Yes" \
    "2|6 + 7|13|13|td_good|Yes"
sleep 0.5
import -window root "$shots/12-retry-results.png" || fail "no screenshot"

xdotool key Escape
wait_exit 10
