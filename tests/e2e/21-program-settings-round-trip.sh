#!/usr/bin/env bash
# The program's own settings come from the settings file and go back into it as they were: the
# language, instant feedback, the expression clock, Escape and the fluency threshold, around a
# test of the kind and ranges the file names. E2E_SHOTS, when set, names a folder for the
# screenshot.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "LanguageIni=German.ini" \
    "AutoSaveLastTest=1" "InstantFeedback=1" "ShowExpressionClock=1" "FluencySeconds=1.5" \
    "EscExit=1" "TestType=Multiplication" "Calculations=2" "Number1Min=3" "Number1Max=3" \
    "Number2Min=4" "Number2Max=4"
german=$(sed -e 's/\r$//' "$appdir/lang/German.ini" | sed -n 's/^TestTitle_Multiplication=//p')
[ -n "$german" ] || fail "no TestTitle_Multiplication in German.ini"
shots=${E2E_SHOTS:-$E2E_WORK}

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool key F9
title=$(wait_title "$win" "* - $german")
[ "$title" = "Numora 1.0  [64-bit] - $german" ] || fail "title '$title', expected '$german'"
answer 12
# A right answer shows green for a moment before the next expression.
sleep 0.8
answer 11
wait_file LastTest.html
check_report LastTest.html 2 "1 (50.0%)" "1 (50.0%)" \
    "1|3 * 4|12|12|td_good|Yes" \
    "2|3 * 4|12|11|td_wrong|No"
import -window root "$shots/21-results-german.png" || fail "no screenshot"

xdotool key Escape
wait_exit 10
for kv in LanguageIni=German.ini InstantFeedback=1 ShowExpressionClock=1 FluencySeconds=1.5 \
    EscExit=1 AutoSaveLastTest=1 TestType=Multiplication Calculations=2 FormMain.Left=100; do
    check_key "$appdir/numora.ini" "${kv%%=*}" "${kv#*=}"
done
