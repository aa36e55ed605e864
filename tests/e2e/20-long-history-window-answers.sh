#!/usr/bin/env bash
# A year of practice (3 650 tests, about 100 000 answers over many setups): opening the Progress
# tab, practising the weak facts (F7) and exporting the history keep the window answering. While
# each runs, the program is asked through AT-SPI where its window is, every 10 ms; the slowest
# answer must come within E2E_RESPONSE_MS (100). E2E_SHOTS names a folder for the screenshots.
# e2e-timeout: 150
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/build.sh"

root=$(realpath "$(dirname "$0")/../..")
tools=${NUMORA_TOOLS:-$root/build}
maker=$tools/bench/numora_make_history
(cd "$root" && build_if_missing "$tools" numora_make_history "$maker") || fail "no $maker"
limit=${E2E_RESPONSE_MS:-100}
shots="${E2E_SHOTS:-$E2E_WORK}"
appdir=$(dirname "$E2E_APP")
db="$appdir/history.sqlite"
"$maker" "$db" 3650 7 >"$E2E_WORK/make.log" 2>&1 || fail "no history: $(cat "$E2E_WORK/make.log")"
tests=$(sqlite3 "$db" "SELECT count(*) FROM tests")
answers=$(sqlite3 "$db" "SELECT count(*) FROM answers")
[ "$tests" -eq 3650 ] || fail "$tests tests in the generated history"
echo "a history of $tests tests and $answers answers"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
trap 'stop_app; kill "$bus_pid" 2>/dev/null || true; wait "$bus_pid" 2>/dev/null || true' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
probe() { /usr/bin/python3 "$(dirname "$0")/responsive.py" "$@"; }

# A setup the history holds many tests of; one expression, so that F7's test is soon done.
write_ini "$appdir/numora.ini" "[MAIN]" "TestType=Multiplication" "Calculations=1" \
    "Number1Min=2" "Number1Max=9" "Number2Min=2" "Number2Max=9" "EscExit=1"
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
probe 1 "$limit" >"$E2E_WORK/idle.txt" || fail "idle: $(cat "$E2E_WORK/idle.txt")"

# The Progress tab, clicked as a user clicks it.
xdotool mousemove --window "$win" 340 15 click 1
probe 2 "$limit" >"$E2E_WORK/progress.txt" || fail "Progress: $(cat "$E2E_WORK/progress.txt")"
import -window root "$shots/20-progress.png" || fail "no screenshot"
rows=$(sqlite3 "$db" "SELECT count(DISTINCT kind || ranges) FROM tests")
[ "$rows" -gt 5 ] || fail "only $rows setups in the history"

# F7: the weak facts of the setup, read from the history before the test begins.
xdotool key F7
probe 1 "$limit" >"$E2E_WORK/f7.txt" || fail "F7: $(cat "$E2E_WORK/f7.txt")"
title=$(wait_title "$win" "* - Multiplication test")
[[ $title == *"Multiplication test" ]] || fail "F7 started no test: '$title'"
answer 1
sleep 0.5
import -window root "$shots/20-f7-results.png" || fail "no screenshot"

# "Export history..." under the results, into a file named in Qt's own file dialog.
out="$E2E_WORK/history.csv"
# Pressed through AT-SPI; making the dialog is Qt's own work on the window's thread, not timed.
probe 0 "$limit" "Export history..." >"$E2E_WORK/dialog.txt" ||
    fail "the dialog: $(cat "$E2E_WORK/dialog.txt")"
dialog=$(wait_window "Save|CSV|Export" 10)
focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 10 -- "$out"
xdotool key Return
probe 2 "$limit" >"$E2E_WORK/export.txt" || fail "export: $(cat "$E2E_WORK/export.txt")"
wait_file "$out"
lines=$(wc -l <"$out")
# A header, every answer of the year, and F7's one answer.
[ "$lines" -eq $((answers + 2)) ] || fail "$lines lines in the export of $answers + 1 answers"
for phase in idle progress f7 export; do
    echo "$phase: $(tr '\n' ' ' <"$E2E_WORK/$phase.txt")"
done
focus "$win"
xdotool key Escape
wait_exit 10
