#!/usr/bin/env bash
# Blanks around an answer are dropped, an empty Enter records nothing, a wrong answer is judged
# wrong, and Stop test lists the unanswered expressions without user result and time, judged
# neither right nor wrong.
source "$(dirname "$0")/lib.sh"

fixed_test_file numora-test.NmrTest Addition 5 12 7

start_app numora-test.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
answer " 19"
# The empty answer flashes the box; typing during the flash would go elsewhere.
answer ""
sleep 1.5
answer "-19"
xdotool key ctrl+shift+F9
wait_file LastTest.html
check_report LastTest.html 5 "1 (20.0%)" "1 (20.0%)" \
    "1|12 + 7|19|19|td_good|Yes" \
    "2|12 + 7|19|-19|td_wrong|No" \
    "3|12 + 7|19||td_none|–|none" \
    "4|12 + 7|19||td_none|–|none" \
    "5|12 + 7|19||td_none|–|none"
[ "$(summary LastTest.html "Not answered")" = "3 (60.0%)" ] ||
    fail "Not answered: '$(summary LastTest.html "Not answered")', expected 3 (60.0%)"

xdotool key Escape
wait_exit 10
