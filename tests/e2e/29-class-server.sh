#!/usr/bin/env bash
# Two pupils practise against the school's PostgreSQL server, started here. Pupil A's tests
# arrive with learner A; pupil B's program and psql as B read none of them and cannot store a
# test as A; no pupil or teacher changes or deletes a stored test. The server stops while A
# takes a third test: the Progress page says it waits, and once the server is back the test
# arrives exactly once. A wrong password is told in the server's words and loses nothing.
# E2E_SHOTS, when set, names a folder for the screenshots.
# e2e-timeout: 240
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../server/pgserver.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
# The server's folder must be open to its unprivileged user, which the scenario's is not.
pgroot=$(mktemp -d)
chmod 755 "$pgroot"
trap 'stop_app; pg_stop; kill "$bus_pid" 2>/dev/null || true; rm -rf "$pgroot"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
shots=${E2E_SHOTS:-$E2E_WORK}
label() { /usr/bin/python3 "$(dirname "$0")/label.py" "$@"; }

pg_start "$pgroot/pg"
pg_owner_sql "CREATE DATABASE numora" >/dev/null
export PGDATABASE=numora PGOPTIONS="-c client_min_messages=warning"
pw_a="pw-a-$RANDOM"
pg_role pupil_a "$pw_a"
pg_role pupil_b "pw-b-$RANDOM"
pg_role teacher_t "pw-t-$RANDOM"
owner() { PGUSER=$PG_OWNER psql -X -q -tA -v ON_ERROR_STOP=1 -c "$1"; }
# Runs SQL as a role; prints its rows, or the server's error.
as() { PGUSER=$1 psql -X -q -tA -v ON_ERROR_STOP=1 -c "$2" 2>&1 || true; }

# Each pupil's program in a folder of its own, with the school's setting and no password.
server="host=$PGHOST port=$PGPORT dbname=numora"
app_a=$(dirname "$E2E_APP")
app_b="$E2E_WORK/app-b"
mkdir -p "$app_b"
cp "$E2E_APP" "$app_b/numora"
cp -r "$app_a/lang" "$app_b/lang"
for dir in "$app_a" "$app_b"; do
    write_ini "$dir/numora.ini" "[MAIN]" "TestType=Addition" "EscExit=1" "ClassServer=$server"
done
printf '4b,teacher,teacher_t\n4b,pupil,pupil_a\n4b,pupil,pupil_b\n' >classes.csv
PGUSER=$PG_OWNER "$E2E_APP" --setup-class-server classes.csv >setup.out 2>&1 ||
    fail "--setup-class-server: $(cat setup.out)"
grep -q "pupil_a" setup.out || fail "pupil_a was not added: $(cat setup.out)"
fixed_test_file drill.NmrTest Addition 3 12 7

# Takes the drill test as the given user with the program of that folder and closes it.
take_test() { # USER PROGRAM-FOLDER [SHOT]
    PGUSER=$1 "$2/numora" drill.NmrTest >>"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
    win=$(wait_window "$E2E_TITLE")
    wait_title "$win" "* - Addition test" >/dev/null
    focus "$win"
    rm -f LastTest.html
    answer 19
    answer 18
    answer 19
    wait_file LastTest.html
}
close_app() {
    focus "$win"
    xdotool key Escape
    wait_exit 15
}
server_tests() { owner "SELECT count(*) FROM numora.tests WHERE learner = '$1'"; }
local_sql() { sqlite3 -batch -noheader "$app_a/history.sqlite" "$1"; }

# Pupil A takes two tests: both on the server, with A as their learner.
take_test pupil_a "$app_a"
close_app
take_test pupil_a "$app_a"
close_app
[ "$(server_tests pupil_a)" = 2 ] || fail "A's tests on the server: $(server_tests pupil_a)"
[ "$(owner "SELECT count(*) FROM numora.answers")" = 6 ] || fail "answers on the server"
[ "$(owner "SELECT count(*) FROM numora.tests")" = 2 ] || fail "tests of others on the server"
[ "$(local_sql 'SELECT count(*) FROM outbox')" = 0 ] || fail "tests still wait after being sent"

# Pupil B: their own test arrives as B; they read nothing of A's and cannot store as A.
take_test pupil_b "$app_b"
close_app
[ "$(server_tests pupil_b)" = 1 ] || fail "B's test on the server: $(server_tests pupil_b)"
[ "$(as pupil_b "SELECT DISTINCT learner FROM numora.tests")" = pupil_b ] ||
    fail "B reads: $(as pupil_b "SELECT learner FROM numora.tests")"
[ "$(as pupil_b "SELECT count(*) FROM numora.answers")" = 3 ] || fail "B reads A's answers"
[ "$(sqlite3 "$app_b/history.sqlite" 'SELECT count(*) FROM tests')" = 1 ] ||
    fail "B's program holds other tests"
forged="INSERT INTO numora.tests (id, learner, started_at, kind, operands, ranges, expressions,
        answered, correct, total_ms, stopped) VALUES (gen_random_uuid(), 'pupil_a', now(),
        'Addition', 2, '1..9;1..9', 1, 1, 1, 900, false)"
[[ $(as pupil_b "$forged") == *ERROR* ]] || fail "B stored a test as A"
for role in pupil_a pupil_b teacher_t; do
    for sql in "UPDATE numora.tests SET correct = 0" "DELETE FROM numora.tests" \
        "UPDATE numora.answers SET correct = false" "DELETE FROM numora.answers"; do
        [[ $(as $role "$sql") == *ERROR* ]] || fail "$role was allowed: $sql"
    done
done
[ "$(as teacher_t "SELECT count(*) FROM numora.tests")" = 3 ] || fail "the teacher's view"

# The server stops while A takes a third test: the Progress page says it waits.
pg_stop
take_test pupil_a "$app_a"
xdotool mousemove --window "$win" 340 15 click 1
waiting=$(label "Waiting to be sent to the class server") || exit 1
[ "$waiting" = "Waiting to be sent to the class server: 1" ] || fail "the page says '$waiting'"
import -window root "$shots/29-waiting-to-be-sent.png" || fail "no screenshot"
[ "$(local_sql 'SELECT count(*) FROM tests')" = 3 ] || fail "the third test is not kept here"
# Back again: the program's next try sends it, and the page no longer counts it.
pg_resume
label --gone "Waiting to be sent to the class server" || exit 1
import -window root "$shots/29-sent.png" || fail "no screenshot"
close_app
[ "$(server_tests pupil_a)" = 3 ] || fail "A's tests after the outage: $(server_tests pupil_a)"
[ "$(owner "SELECT count(*) FROM numora.answers a JOIN numora.tests t ON t.id = a.test_id
            WHERE t.learner = 'pupil_a'")" = 9 ] || fail "A's answers after the outage"

# A wrong password: told once, in the server's words; the test is kept and sent later.
sed -i "s/:pupil_a:.*/:pupil_a:not-$pw_a/" "$PGPASSFILE"
take_test pupil_a "$app_a"
said=$(label "The class server refused the tests") || exit 1
[[ $said == *"password authentication failed"* ]] || fail "the refusal says: $said"
[[ $said != *"$pw_a"* ]] || fail "the password was shown"
import -window root "$shots/29-wrong-password.png" || fail "no screenshot"
xdotool key Return
sleep 0.5
close_app
[ "$(server_tests pupil_a)" = 3 ] || fail "stored with a wrong password"
[ "$(local_sql 'SELECT count(*) FROM outbox')" = 1 ] || fail "the refused test does not wait"
! grep -q "$pw_a" "$E2E_WORK/app.log" "$app_a/numora.ini" || fail "the password was written out"
sed -i "s/:pupil_a:.*/:pupil_a:$pw_a/" "$PGPASSFILE"
# The next start sends what waited.
PGUSER=pupil_a "$app_a/numora" >>"$E2E_WORK/app.log" 2>&1 &
APP_PID=$!
win=$(wait_window "$E2E_TITLE")
for _ in $(seq 100); do
    [ "$(server_tests pupil_a)" = 4 ] && break
    sleep 0.2
done
close_app
[ "$(server_tests pupil_a)" = 4 ] || fail "the waiting test was not sent: $(server_tests pupil_a)"
[ "$(local_sql 'SELECT count(*) FROM outbox')" = 0 ] || fail "a sent test still waits"
[ "$(owner "SELECT count(*) FROM numora.tests")" = 5 ] || fail "tests stored twice"
