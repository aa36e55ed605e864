#!/usr/bin/env bash
# A test file with a time limit of 5 seconds: two right answers, then nothing; the test ends by
# itself, the expression open at the end is not answered, and the report gives right answers
# per minute and the whole five seconds as its total. E2E_SHOTS, when set, names a folder for the screenshots.
source "$(dirname "$0")/lib.sh"

write_ini sprint.NmrTest "[MAIN]" "Autostart=1" "TestType=Addition" "Number1Min=6" \
    "Number1Max=6" "Number2Min=7" "Number2Max=7" "TimeLimit=5" "EscExit=1"
shots=${E2E_SHOTS:-$E2E_WORK}

start_app sprint.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
answer 13
answer 13
import -window root "$shots/13-countdown.png" || fail "no screenshot"
[ ! -e LastTest.html ] || fail "the test ended before its time"
# No key after this: the limit alone ends the test.
wait_file LastTest.html
# Its total is the whole time it ran, the expression open at its end included.
REPORT_TOTAL="0m 05.000s" check_report LastTest.html 3 "2 (66.7%)" "0 (0.0%)" \
    "1|6 + 7|13|13|td_good|Yes" \
    "2|6 + 7|13|13|td_good|Yes" \
    "3|6 + 7|13||td_none|–|none"
[ "$(summary LastTest.html "Right answers per minute")" = "24.0" ] ||
    fail "right answers per minute: '$(summary LastTest.html "Right answers per minute")'"
sleep 0.5
import -window root "$shots/13-timed-results.png" || fail "no screenshot"

xdotool key Escape
wait_exit 10
