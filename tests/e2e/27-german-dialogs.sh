#!/usr/bin/env bash
# In German everything round the pages is German and dark: Qt's own Open dialog, translated by
# Qt's German file ("Öffnen", "Abbrechen") in the program's dark colours; the question before a
# test is deleted ("Ja", "Nein", from the language file) on the dark look; the past tests dated
# the German way. The dialogs are read through AT-SPI and their pixels from a screenshot.
# e2e-timeout: 90
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
trap 'stop_app; kill "$bus_pid" 2>/dev/null || true' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The system speaks no language: the German comes from the language file alone.
export LC_ALL=C.UTF-8

appdir=$(dirname "$E2E_APP")
db="$appdir/history.sqlite"
shots=${E2E_SHOTS:-$E2E_WORK}
walk() { /usr/bin/python3 "$(dirname "$0")/keyboard.py" "$@" || fail "keyboard walk: $*"; }
lang="$appdir/lang/German.ini"
text() { sed -n "s/^$1=//p" "$lang" | tr -d '\r'; }
write_ini "$appdir/numora.ini" "[MAIN]" "LanguageIni=German.ini" "TestType=Addition" \
    "Calculations=2" "Number1Min=2" "Number1Max=2" "Number2Min=3" "Number2Max=3" "EscExit=1"

# The dialog that has the button: its box on the screen ("X Y W H"), then its buttons' names.
dialog() { /usr/bin/python3 "$(dirname "$0")/dialog.py" "$1" || fail "no dialog with '$1'"; }
# The colour of a pixel of a screenshot, as #RRGGBB.
pixel() { convert "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7; }
# Fails unless the dialog (box "X Y W H") in the screenshot is dark: its corner shows the
# program's dialog colour and most of it is dark.
check_dark() {
    local shot=$1 what=$2 x y w h corner mean
    read -r x y w h <<<"$3"
    corner=$(pixel "$shot" "$((x + 3))" "$((y + h - 4))")
    [ "$corner" = "#454545" ] || fail "$what: the background at its corner is $corner"
    mean=$(convert "$shot" -crop "${w}x${h}+${x}+${y}" -colorspace Gray -format "%[fx:mean]" info:)
    awk -v m="$mean" 'BEGIN { exit !(m < 0.4) }' || fail "$what (at $3) is light: mean grey $mean"
}

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"

# The Open dialog, Qt's own, in German.
xdotool key ctrl+o
out=$(dialog "Abbrechen")
box=$(echo "$out" | head -n 1)
names=$(echo "$out" | tail -n +2)
echo "$names" | grep -qx "Öffnen" || fail "the Open dialog's buttons are: $names"
import -window root "$shots/27-open-dialog.png"
check_dark "$shots/27-open-dialog.png" "the Open dialog" "$box"
xdotool key Escape
sleep 0.5
focus "$win"

# A test of two answers, one of them wrong, for the past tests.
xdotool key F9
walk focus text "$(text AccAnswer)"
answer 5
sleep 0.3
answer 6
walk focus table ""
for _ in $(seq 50); do
    [ "$(sqlite3 "$db" 'SELECT count(*) FROM tests' 2>/dev/null)" = 1 ] && break
    sleep 0.2
done
[ "$(sqlite3 "$db" 'SELECT count(*) FROM tests')" = 1 ] || fail "the test was not stored"

# The past test, dated as German has it, opened; then the question before it is deleted.
xdotool key ctrl+h
walk until Tab table "$(text AccPastTests)"
row=$(/usr/bin/python3 "$(dirname "$0")/table.py" "$(text AccPastTests)") || fail "no past test"
# Day.month.year and the time, as QLocale's German short date has it.
[[ $(echo "$row" | head -n 1) =~ ^[0-9]{2}\.[0-9]{2}\.[0-9]{2}\ [0-9]{2}:[0-9]{2}$ ]] ||
    fail "the past test is dated '$(echo "$row" | head -n 1)'"
# The total time in German words and with the decimal comma, its numbers kept to their units
# by no-break spaces.
total=$(echo "$row" | tail -n 1 | sed 's/\xc2\xa0/ /g')
[[ $total =~ ^0\ min\ [0-9]{2},[0-9]{3}\ s$ ]] || fail "the past test's total time is '$total'"
xdotool key Return
walk focus table "$(text AccAnswers)"
walk until shift+Tab "push button" "$(text ProgressDelete)" 5
xdotool key space
out=$(dialog "Nein")
box=$(echo "$out" | head -n 1)
names=$(echo "$out" | tail -n +2)
[ "$(echo "$names" | sort | tr '\n' ' ')" = "Ja Nein " ] || fail "the question's buttons: $names"
import -window root "$shots/27-delete-question.png"
check_dark "$shots/27-delete-question.png" "the question" "$box"
# Answered No by its German key: nothing is deleted.
xdotool key alt+n
sleep 0.5
[ "$(sqlite3 "$db" 'SELECT count(*) FROM tests')" = 1 ] || fail "No deleted the test"
focus "$win"
echo "27: Open dialog and question German and dark"
