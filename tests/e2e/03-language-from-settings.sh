#!/usr/bin/env bash
# The language named in the settings file is in force from the start: the caption of a
# Subtraction test is the Polish text of the shipped language file.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "LanguageIni=Polish.ini" \
    "TestType=Subtraction" "EscExit=1"
polish=$(sed -e 's/\r$//' "$appdir/lang/Polish.ini" | sed -n 's/^TestTitle_Subtraction=//p')
[ -n "$polish" ] || fail "no TestTitle_Subtraction in Polish.ini"

start_app
win=$(wait_window "$E2E_TITLE")
check_left "$win" 100 "window not at left 100"
focus "$win"
xdotool key F9
title=$(wait_title "$win" "* - $polish")
[ "$title" = "Numora 1.0  [64-bit] - $polish" ] || fail "title '$title', expected the Polish '$polish'"

xdotool key Escape
wait_exit 10
check_key "$appdir/numora.ini" LanguageIni Polish.ini
check_key "$appdir/numora.ini" TestType Subtraction
check_key "$appdir/numora.ini" FormMain.Left 100
check_key "$appdir/numora.ini" EscExit 1
