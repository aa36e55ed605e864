#!/usr/bin/env bash
# A test file on the command line starts its test at once; three right answers give a report
# without a wrong row, and Esc (switched on by the test file) closes the window and writes the
# settings, keeping what was written into them by hand.
source "$(dirname "$0")/lib.sh"

fixed_test_file numora-test.NmrTest Addition 3 12 7
# The settings file switches Esc off; the test file read after it switches it on again.
write_ini "$(dirname "$E2E_APP")/numora.ini" "[MAIN]" "TestType=Multiplication" \
    "Calculations=9" "EscExit=0" "Note=written by hand" "" "[Extra]" "Kept=yes"

start_app numora-test.NmrTest
win=$(wait_window "$E2E_TITLE")
title=$(wait_title "$win" "* - Addition test")
[ "$title" = "Numora 1.0  [64-bit] - Addition test" ] || fail "title '$title'"
focus "$win"
answer 19
answer 19
answer 19
wait_file LastTest.html
check_report LastTest.html 3 "3 (100.0%)" "0 (0.0%)" \
    "1|12 + 7|19|19|td_good|Yes" \
    "2|12 + 7|19|19|td_good|Yes" \
    "3|12 + 7|19|19|td_good|Yes"

xdotool key Escape
wait_exit 10
ini="$(dirname "$E2E_APP")/numora.ini"
check_ini_form "$ini"
check_key "$ini" FormMain.Maximized 0
check_key "$ini" Calculations 3
check_key "$ini" Number1Min 12
check_key "$ini" Number2Max 7
check_key "$ini" TestType Addition
check_key "$ini" LanguageIni ""
check_key "$ini" AutoSaveLastTest 1
check_key "$ini" EscExit 0
check_key "$ini" Note "written by hand"
check_key "$ini" Kept yes
[ "$(grep -c '^TestType=' "$ini")" -eq 1 ] || fail "TestType written twice"
! grep -q '^Autostart=' "$ini" || fail "Autostart written to the settings"
