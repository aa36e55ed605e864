#!/usr/bin/env bash
# Everything by keyboard, no pointer event at all: two tests taken, the Progress page opened
# from the keys, a past test opened and deleted, the report opened and the history exported.
# The focus is read through AT-SPI between keys, to know where each key lands.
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

# The report is opened by the desktop's opener; this one notes what it was asked to open.
mkdir -p "$E2E_WORK/bin"
cat >"$E2E_WORK/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$E2E_WORK/opened.txt"
EOF
chmod +x "$E2E_WORK/bin/xdg-open"
export PATH="$E2E_WORK/bin:$PATH"

appdir=$(dirname "$E2E_APP")
db="$appdir/history.sqlite"
walk() { /usr/bin/python3 "$(dirname "$0")/keyboard.py" "$@" || fail "keyboard walk: $*"; }
lang="$appdir/lang/English.ini"
text() { sed -n "s/^$1=//p" "$lang" | tr -d '\r'; }
write_ini "$appdir/numora.ini" "[MAIN]" "LanguageIni=English.ini" "TestType=Addition" \
    "Calculations=2" "Number1Min=2" "Number1Max=2" "Number2Min=3" "Number2Max=3" "EscExit=1"
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
shots=${E2E_SHOTS:-$E2E_WORK}

# Two tests, the second with a wrong answer; F9 works from the results as well.
for answers in "5 5" "5 6"; do
    xdotool key F9
    walk focus text "$(text AccAnswer)"
    for a in $answers; do answer "$a"; sleep 0.3; done
    walk focus table ""
done
for _ in $(seq 50); do
    [ "$(sqlite3 "$db" 'SELECT count(*) FROM tests' 2>/dev/null)" = 2 ] && break
    sleep 0.2
done
[ "$(sqlite3 "$db" 'SELECT count(*) FROM tests')" = 2 ] || fail "the two tests were not stored"

# The report of the last test, from its key.
xdotool key ctrl+r
wait_file "$E2E_WORK/opened.txt"
grep -q "LastTest.html" "$E2E_WORK/opened.txt" || fail "opened $(cat "$E2E_WORK/opened.txt")"

# Progress from the menu's key; Tab reaches the past tests, Enter opens the newest.
xdotool key ctrl+h
walk until Tab table "$(text AccPastTests)"
xdotool key Return
walk focus table "$(text AccAnswers)"
import -window root "$shots/25-past-test.png"
# Shift+Tab leaves the answers for "Delete test...", whose question is answered Yes by key.
walk until shift+Tab "push button" "$(text ProgressDelete)" 5
xdotool key space
sleep 1
xdotool key alt+y
for _ in $(seq 50); do
    [ "$(sqlite3 "$db" 'SELECT count(*) FROM tests')" = 1 ] && break
    sleep 0.2
done
[ "$(sqlite3 "$db" 'SELECT count(*) FROM tests')" = 1 ] || fail "the test was not deleted"
# With no window manager here, the window is given the focus back as one would give it, once
# the question has gone.
sleep 0.5
focus "$win"
# Back on the list, with the focus.
walk focus table "$(text AccPastTests)"

# The history exported from its key, into a file named in the dialog.
out="$E2E_WORK/history.csv"
xdotool key ctrl+e
sleep 1
xdotool key ctrl+a
xdotool type --delay 10 -- "$out"
xdotool key Return
wait_file "$out"
# A header and the two answers of the one test left.
lines=$(wc -l <"$out")
[ "$lines" -eq 3 ] || fail "$lines lines in the export of one test of two answers"
focus "$win"
import -window root "$shots/25-after-export.png"
xdotool key Escape
wait_exit 10
