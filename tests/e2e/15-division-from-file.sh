#!/usr/bin/env bash
# A division test from a test file on the command line: the window's title names it, every
# expression shows the division sign, and the report judges the answers as typed. The file
# switches the expression clock on, as it may carry the other settings.
source "$(dirname "$0")/lib.sh"

write_ini division.NmrTest "[MAIN]" "Autostart=1" "TestType=Division" "Calculations=3" \
    "Number1Min=7" "Number1Max=7" "Number2Min=-3" "Number2Max=-3" \
    "Number3Active=1" "Number3Min=1000" "Number3Max=1000" "ShowExpressionClock=1" "EscExit=1"

start_app division.NmrTest
win=$(wait_window "$E2E_TITLE")
title=$(wait_title "$win" "* - Division test")
[ "$title" = "Numora 1.0  [64-bit] - Division test" ] || fail "title '$title'"
focus "$win"
sleep 1.2
[ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/division-running.png"
answer 7
answer -7
answer 7
wait_file LastTest.html
check_report LastTest.html 3 "2 (66.7%)" "1 (33.3%)" \
    "1|-21 000 ÷ (-3) ÷ 1 000|7|7|td_good|Yes" \
    "2|-21 000 ÷ (-3) ÷ 1 000|7|-7|td_wrong|No" \
    "3|-21 000 ÷ (-3) ÷ 1 000|7|7|td_good|Yes"
[ -z "${E2E_SHOTS:-}" ] || { sleep 0.5; import -window root "$E2E_SHOTS/division-results.png"; }

xdotool key Escape
wait_exit 10
ini="$(dirname "$E2E_APP")/numora.ini"
check_key "$ini" TestType Division
check_key "$ini" ShowExpressionClock 1
! grep -q '^Seed=' "$ini" || fail "a seed in the settings"
