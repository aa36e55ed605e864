#!/usr/bin/env bash
# Instant feedback named by a test file on the command line: a wrong answer turns the answer box
# red and shows the right result before the next expression comes. E2E_SHOTS, when set, names a
# folder for the screenshot.
source "$(dirname "$0")/lib.sh"

fixed_test_file feedback.NmrTest Addition 2 6 7
printf 'InstantFeedback=1\r\n' >>feedback.NmrTest
shots=${E2E_SHOTS:-$E2E_WORK}

start_app feedback.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
answer 5
import -window root "$shots/14-feedback-wrong.png" || fail "no screenshot"
eval "$(xdotool getwindowgeometry --shell "$win")"
red=$(convert "$shots/14-feedback-wrong.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -depth 8 \
    -format %c histogram:info:- | awk 'toupper($3) == "#A01E1E" { n += $1 } END { print n + 0 }')
[ "$red" -gt 2000 ] || fail "the answer box is not red after a wrong answer ($red pixels)"
sleep 1.5
answer 13
wait_file LastTest.html
check_report LastTest.html 2 "1 (50.0%)" "1 (50.0%)" \
    "1|6 + 7|13|5|td_wrong|No" \
    "2|6 + 7|13|13|td_good|Yes"

xdotool key Escape
wait_exit 10
