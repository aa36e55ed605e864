#!/usr/bin/env bash
# A test started from the command line is kept in the practice history: after it is answered
# and the window closed, history.sqlite beside the program holds the test and every answer with
# its thinking and typing time, the Progress tab lists it, and --export-history writes it as CSV
# without a window. E2E_SHOTS, when set, names a folder for the Progress tab's screenshot.
source "$(dirname "$0")/lib.sh"

db="$(dirname "$E2E_APP")/history.sqlite"
fixed_test_file drill.NmrTest Addition 3 12 7
start_app drill.NmrTest
win=$(wait_window "$E2E_TITLE")
wait_title "$win" "* - Addition test" >/dev/null
focus "$win"
answer 19
answer 18
answer 19
wait_file LastTest.html

# The Progress tab, third beside Settings and Test, by a click on its tab as a user opens it.
xdotool mousemove --window "$win" 340 15 click 1
sleep 1
shot="${E2E_SHOTS:-$E2E_WORK}/11-progress.png"
import -window root "$shot" || fail "no screenshot"
xdotool key Escape
wait_exit 10

[ -f "$db" ] || fail "no history.sqlite beside the program"
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
[ "$(sql 'PRAGMA user_version')" = 7 ] || fail "schema version $(sql 'PRAGMA user_version')"
test_row=$(sql "SELECT kind, operands, ranges, expressions, answered, correct, stopped, test_file
                FROM tests")
[ "$test_row" = "Addition|2|12..12;7..7|3|3|2|0|$E2E_WORK/drill.NmrTest" ] ||
    fail "tests row '$test_row'"
started=$(sql "SELECT started_at FROM tests")
[[ $started =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\.[0-9]{3}[+-][0-9]{2}:[0-9]{2}$ ]] ||
    fail "started_at '$started'"
answers=$(sql "SELECT position, expression, valid_result, user_result, correct FROM answers
               ORDER BY position")
[ "$answers" = $'1|12 + 7|19|19|1\n2|12 + 7|19|18|0\n3|12 + 7|19|19|1' ] ||
    fail "answers '$answers'"
# Each answer was typed: a thinking time, within the time to Enter, and the times add up to the
# test's own.
[ "$(sql "SELECT count(*) FROM answers WHERE first_key_ms > 0 AND first_key_ms <= time_ms")" = 3 ] ||
    fail "thinking times: $(sql 'SELECT first_key_ms, time_ms FROM answers')"
[ "$(sql "SELECT (SELECT sum(time_ms) FROM answers) = total_ms FROM tests")" = 1 ] ||
    fail "total_ms is not the sum of the answers' times"
# The fact's summary, kept for the default threshold: weak, since one of its last two was wrong.
facts=$(sql "SELECT kind, op, a, b, state, json_array_length(recent) FROM facts")
[ "$facts" = "Addition|0|7|12|1|3" ] || fail "facts '$facts'"
[ "$(sql 'SELECT fluency_ms FROM facts_folded')" = 3000 ] || fail "facts folded for another threshold"
# What is kept for the Progress page, against sqlite3's own reading of the answers: the median
# of the three times, the setup's count and the day's.
[ "$(sql "SELECT median_ms = (SELECT time_ms FROM answers ORDER BY time_ms LIMIT 1 OFFSET 1)
          FROM tests")" = 1 ] || fail "median_ms $(sql 'SELECT median_ms FROM tests')"
[ "$(sql "SELECT kind || ' ' || ranges || ' ' || tests FROM setups")" = "Addition 12..12;7..7 1" ] ||
    fail "setups '$(sql 'SELECT * FROM setups')'"
[ "$(sql "SELECT day = substr((SELECT started_at FROM tests), 1, 10) AND tests = 1 FROM days")" = 1 ] ||
    fail "days '$(sql 'SELECT * FROM days')'"

# The export, without a window: no display at all.
rc=0
env -u DISPLAY "$E2E_APP" --export-history "$E2E_WORK/history.csv" >export.out 2>export.err || rc=$?
[ "$rc" -eq 0 ] || fail "--export-history ended with $rc: $(cat export.err)"
[ ! -s export.out ] && [ ! -s export.err ] || fail "--export-history printed: $(cat export.out export.err)"
python3 - "$E2E_WORK/history.csv" <<'PY' || fail "the CSV does not hold the test"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
assert len(rows) == 3, rows
for i, (row, user) in enumerate(zip(rows, ["19", "18", "19"]), 1):
    assert row["position"] == str(i) and row["expression"] == "12 + 7", row
    assert row["user_result"] == user and row["kind"] == "Addition", row
    assert 0 < int(row["first_key_ms"]) <= int(row["time_ms"]), row
PY
