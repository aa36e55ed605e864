#!/usr/bin/env bash
# Another program holds the practice history for 30 seconds while two tests are taken. Nothing
# interrupts the tests; once the first has ended the user is told that tests wait, and once
# the file is free again that they are stored. Afterwards the file holds both tests, once each.
# E2E_SHOTS, when set, names a folder for the screenshots of the two messages.
# e2e-timeout: 120
source "$(dirname "$0")/lib.sh"

db="$(dirname "$E2E_APP")/history.sqlite"
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
shots="${E2E_SHOTS:-$E2E_WORK}"

# The program's own message box, as a dialog of the window's name.
wait_box() {
    local id box=""
    for _ in $(seq "$((${1:-15} * 10))"); do
        for id in $(visible_windows "^Numora$"); do
            [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE) == *_NET_WM_WINDOW_TYPE_DIALOG* ]] && box=$id
        done
        [ -n "$box" ] && break
        sleep 0.1
    done
    echo "$box"
}

# A first start makes the history, as any user's first run does.
write_ini "$(dirname "$E2E_APP")/numora.ini" "[MAIN]" "EscExit=1" "TestType=Addition"
start_app
win=$(wait_window "$E2E_TITLE")
wait_file "$db"
focus "$win"
xdotool key Escape
wait_exit 10
[ "$(sql 'SELECT count(*) FROM tests')" = 0 ] || fail "a new history holds tests"

# The other program takes the write lock and keeps it for 30 seconds.
python3 - "$db" >lock.log 2>&1 <<'PY' &
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
time.sleep(30)
con.execute("ROLLBACK")
print("released", flush=True)
PY
lock=$!
for _ in $(seq 50); do grep -q held lock.log && break; sleep 0.1; done
grep -q held lock.log || fail "the other program could not take the lock: $(cat lock.log)"
held_at=$SECONDS

fixed_test_file drill.NmrTest Addition 2 12 7
start_app drill.NmrTest
win=$(wait_window "$E2E_TITLE")
wait_title "$win" "* - Addition test" >/dev/null
focus "$win"
answer 19
# No box comes between the answers, however long the store of the first waits.
[ -z "$(wait_box 4)" ] || fail "a message box in the middle of the test"
answer 18
wait_file LastTest.html
box=$(wait_box 15)
[ -n "$box" ] || fail "no word that the test waits to be stored"
import -window root "$shots/18-tests-waiting.png" || fail "no screenshot"
focus "$box"
xdotool key Return

# The second test, the same file again with F9, while the file is still held.
focus "$win"
sleep 0.5
xdotool key F9
sleep 0.5
answer 19
answer 19
sleep 1
[ "$SECONDS" -lt $((held_at + 30)) ] || fail "the tests took longer than the lock"
[ "$(sql 'SELECT count(*) FROM tests')" = 0 ] || fail "stored while the file was held"

# Free again: the writer's next try stores both, and says so once.
wait "$lock" || fail "the other program failed: $(cat lock.log)"
box=$(wait_box 30)
[ -n "$box" ] || fail "no word that the waiting tests were stored"
import -window root "$shots/18-tests-stored.png" || fail "no screenshot"
focus "$box"
xdotool key Return
focus "$win"
xdotool key Escape
wait_exit 10
[ ! -e "$db.pending" ] || fail "a pending file was left"
rows=$(sql "SELECT answered, correct, stopped FROM tests ORDER BY id")
[ "$rows" = $'2|1|0\n2|2|0' ] || fail "tests in the file: '$rows'"
[ "$(sql 'SELECT count(*) FROM answers')" = 4 ] || fail "answers: $(sql 'SELECT count(*) FROM answers')"
