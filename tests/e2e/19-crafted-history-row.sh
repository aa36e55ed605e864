#!/usr/bin/env bash
# A history file with a row no program of ours writes: a division whose quotient has no 64-bit
# value, and summaries that must be made again. The program starts, folds the summaries over
# it, takes a test and stores it, and ends normally; the other facts are as they were.
source "$(dirname "$0")/lib.sh"

db="$(dirname "$E2E_APP")/history.sqlite"
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
write_ini "$(dirname "$E2E_APP")/numora.ini" "[MAIN]" "EscExit=1" "TestType=Division"
start_app
win=$(wait_window "$E2E_TITLE")
wait_file "$db"
focus "$win"
xdotool key Escape
wait_exit 10

sql "INSERT INTO tests (id, started_at, kind, operands, ranges, expressions, answered, correct,
                        total_ms, stopped)
     VALUES (1, '2026-01-05T10:00:00.000+01:00', 'Division', 2, '1..9;1..9', 2, 2, 2, 1800, 0);
     INSERT INTO answers VALUES (1, 1, '-9223372036854775808 ÷ (-1)', '1', '1', 1, 900, 300),
                                (1, 2, '42 ÷ 6', '7', '7', 1, 900, 300);
     DELETE FROM facts_folded;"

fixed_test_file drill.NmrTest Division 1 7 6
start_app drill.NmrTest
win=$(wait_window "$E2E_TITLE")
wait_title "$win" "* - Division test" >/dev/null
# The summaries are made again in the background, over the crafted row.
sleep 3
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(tail -n 5 app.log)"
focus "$win"
answer 7
wait_file LastTest.html
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the test: $(tail -n 5 app.log)"
focus "$win"
xdotool key Escape
wait_exit 10
[ ! -e "$db.bad" ] || fail "the history was set aside"
[ "$(sql 'SELECT count(*) FROM tests')" = 2 ] || fail "tests: $(sql 'SELECT count(*) FROM tests')"
[ "$(sql 'SELECT fluency_ms FROM facts_folded')" = 3000 ] || fail "the summaries were not made"
# 42 ÷ 6 answered twice, right both times; the crafted row is no fact at all.
facts=$(sql "SELECT op, a, b, json_array_length(recent) FROM facts ORDER BY a")
[ "$facts" = "3|7|6|2" ] || fail "facts '$facts'"
grep -q "could not be read as facts" app.log || fail "the skipped row was not logged"
