#!/usr/bin/env bash
# A test stopped with results that are all 0: only the typed 0 is right; the unanswered rows
# have no user result and no time, are judged neither right nor wrong in the report, and the
# grid paints them grey, not in the colour of a right answer.
source "$(dirname "$0")/lib.sh"

fixed_test_file zero.NmrTest Subtraction 4 6 6

start_app zero.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
answer 0
xdotool key ctrl+shift+F9
wait_file LastTest.html
check_report LastTest.html 4 "1 (25.0%)" "0 (0.0%)" \
    "1|6 - 6|0|0|td_good|Yes" \
    "2|6 - 6|0||td_none|–|none" \
    "3|6 - 6|0||td_none|–|none" \
    "4|6 - 6|0||td_none|–|none"
[ "$(summary LastTest.html "Not answered")" = "3 (75.0%)" ] ||
    fail "Not answered: '$(summary LastTest.html "Not answered")', expected 3 (75.0%)"

# Three grey rows and one green one: about three times as many grey pixels as green ones (the
# green row carries two more texts). Before the fix all four rows were green.
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" results.png
pixels() {
    convert results.png -depth 8 -format %c histogram:info:- |
        awk -v c="#$1" 'toupper($3) == c { n += $1 } END { print n + 0 }'
}
grey=$(pixels B4B4B4)
green=$(pixels 9ACBAF)
echo "grey $grey, green $green pixels"
[ "$green" -gt 500 ] || fail "the answered row is not green ($green pixels)"
[ $((grey * 10)) -ge $((green * 25)) ] && [ $((grey * 10)) -le $((green * 40)) ] ||
    fail "$grey grey pixels for $green green ones: the unanswered rows are not grey"

xdotool key Escape
wait_exit 10
