#!/usr/bin/env bash
# Two children on one login: Anna and Ben each take a test under their own name, typed into the
# Learner box of the Settings page or chosen from its list. Each test goes to the history file of
# its learner beside history.sqlite, stored under the learner's name; the Progress page lists the
# tests of the learner in force only, read through AT-SPI; the learner chosen last is the one of
# the next start. The Settings page with the box is shot in English and in German. E2E_SHOTS,
# when set, names a folder for the screenshots.
# e2e-timeout: 120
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

appdir=$(dirname "$E2E_APP")
ini="$appdir/numora.ini"
shots=${E2E_SHOTS:-$E2E_WORK}
walk() { /usr/bin/python3 "$(dirname "$0")/keyboard.py" "$@" || fail "keyboard walk: $*"; }
learners() { /usr/bin/python3 "$(dirname "$0")/learners.py" "$@"; }
sql() { sqlite3 -batch -noheader -separator '|' "$1" "$2"; }
write_ini "$ini" "[MAIN]" "FormMain.Left=100" "FormMain.Top=100" "TestType=Addition" \
    "Calculations=2" "Number1Min=3" "Number1Max=3" "Number2Min=4" "Number2Max=4" "EscExit=1"

window_shot() {
    import -window root "$E2E_WORK/screen.png" || fail "no screenshot"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    convert "$E2E_WORK/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
# The Learner box, reached by Tab; the list is named with the learner it shows.
to_learner_box() {
    walk until Tab "combo box" "Learner: $(learners text Learner)"
}
# Types the name into the Learner box and confirms it with Enter.
type_learner() {
    to_learner_box
    xdotool key ctrl+a
    xdotool type --delay 30 -- "$1"
    xdotool key Return
    sleep 0.3
}
# Takes the test of the settings (3 + 4, twice) with the given answers, then looks at Progress,
# which must list the given number of tests, and goes back to Settings.
take_test() {
    xdotool key F9
    wait_title "$win" "* - Addition test" >/dev/null
    answer "$1"
    sleep 0.8
    answer "$2"
    sleep 1
}
progress_lists() {
    xdotool key ctrl+h
    learners rows "Past tests" "$1" || fail "$2"
    xdotool key ctrl+Tab
    sleep 0.3
}

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
[ "$(learners text Learner)" = "$(id -un)" ] || fail "the box shows '$(learners text Learner)', not the login's name"

# Anna first: her test, her file, her name in the settings at once.
type_learner Anna
[ "$(ini_value "$ini" Learner)" = Anna ] || fail "Learner=$(ini_value "$ini" Learner) after typing Anna"
take_test 7 7
progress_lists 1 "Anna's Progress page does not list her test"

# Ben begins with an empty list, then has a test of his own.
type_learner Ben
progress_lists 0 "Ben's Progress page lists tests that are not his"
take_test 7 8
progress_lists 1 "Ben's Progress page does not list his one test"

# Back to Anna by her name in the opened list: Ben is below her.
to_learner_box
xdotool key alt+Down
sleep 0.5
xdotool key Up Return
sleep 0.5
[ "$(learners text Learner)" = Anna ] || fail "the list chose '$(learners text Learner)', not Anna"
progress_lists 1 "Anna's Progress page after Ben's test"
/usr/bin/python3 "$(dirname "$0")/table.py" "Past tests" >"$E2E_WORK/anna-row.txt" ||
    fail "no row of Anna's past tests"
grep -qx "2 / 2" "$E2E_WORK/anna-row.txt" || fail "Anna's test is not the one right twice: $(cat "$E2E_WORK/anna-row.txt")"
xdotool key Escape
wait_exit 10

# Each history holds its learner's test, stored under the learner's name; the login's own none.
anna="$appdir/history-Anna.sqlite"
ben="$appdir/history-Ben.sqlite"
[ -f "$anna" ] && [ -f "$ben" ] || fail "no history file of each learner: $(ls "$appdir")"
[ "$(sql "$anna" "SELECT learner, expressions, correct FROM tests")" = "Anna|2|2" ] ||
    fail "Anna's history: $(sql "$anna" "SELECT learner, correct FROM tests")"
[ "$(sql "$ben" "SELECT learner, expressions, correct FROM tests")" = "Ben|2|1" ] ||
    fail "Ben's history: $(sql "$ben" "SELECT learner, correct FROM tests")"
[ "$(sql "$appdir/history.sqlite" "SELECT count(*) FROM tests")" = 0 ] ||
    fail "the login's own history holds tests of the children"
check_key "$ini" Learner Anna

# The next start is Anna's, in English and in German.
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
[ "$(learners text Learner)" = Anna ] || fail "the next start is '$(learners text Learner)''s"
xdotool mousemove 1270 790
sleep 0.5
window_shot "$shots/28-settings-english.png"
xdotool key Escape
wait_exit 10
sed -i "s/^LanguageIni=.*\r\$/LanguageIni=German.ini\r/" "$ini"
check_key "$ini" LanguageIni German.ini
label=$(sed -e 's/\r$//' "$appdir/lang/German.ini" | sed -n 's/^cbLearner.BoundLabel.Caption=//p')
[ -n "$label" ] || fail "no cbLearner.BoundLabel.Caption in German.ini"
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
[ "$(learners text "${label%:}")" = Anna ] || fail "no box named '${label%:}' showing Anna"
xdotool mousemove 1270 790
sleep 0.5
window_shot "$shots/28-settings-german.png"
xdotool key Escape
wait_exit 10
check_key "$ini" Learner Anna
