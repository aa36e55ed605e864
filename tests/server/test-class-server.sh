#!/usr/bin/env bash
# The class server against a real PostgreSQL started here. `numora --setup-class-server` lays
# out its schema and a class from a CSV, as the owner, and refuses a setting that names a
# password or a server that refuses it. Then what each role may do: a pupil stores tests only
# as itself and reads only its own, a teacher reads its class's pupils and no one else's, nobody
# but the owner changes or deletes a stored test, and a test sent again is stored once.
# Then the program's own connection, test_postgresport, against the same server.
#   tests/server/test-class-server.sh NUMORA-EXECUTABLE TEST_POSTGRESPORT-EXECUTABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:?the numora executable}")
port_test=$(realpath "${2:?the test_postgresport executable}")
source "$here/pgserver.sh"
scratch=$(mktemp -d)
chmod 755 "$scratch"
trap 'pg_stop; rm -rf "$scratch"' EXIT
pg_start "$scratch/pg"
pg_owner_sql "CREATE DATABASE numora" >/dev/null
export PGDATABASE=numora PGOPTIONS="-c client_min_messages=warning"
pg_role pupil_a "pw-a-$RANDOM"
pg_role pupil_b "pw-b-$RANDOM"
pg_role teacher_t "pw-t-$RANDOM"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The program beside its settings file, as a school installs it.
mkdir -p "$scratch/app"
cp "$bin" "$scratch/app/numora"
settings() {
    printf '\xef\xbb\xbf[MAIN]\r\nTestType=Addition\r\nClassServer=%s\r\n' "$1" \
        >"$scratch/app/numora.ini"
}
setup() { # expected exit code, then the arguments
    local want=$1 code=0
    shift
    PGUSER=$PG_OWNER "$scratch/app/numora" --setup-class-server "$@" >"$scratch/out" \
        2>"$scratch/err" || code=$?
    [ "$code" = "$want" ] || fail "--setup-class-server $* ended with $code: $(cat "$scratch/err")"
}
printf '4b,teacher,teacher_t\n4b,pupil,pupil_a\n# pupil_b is in no class\n' >"$scratch/classes.csv"

# Refused before any connection: a password in the settings file, or none set.
settings "host=$PGHOST port=$PGPORT dbname=numora password=secret"
setup 1
grep -q "password" "$scratch/err" || fail "a password setting was not refused: $(cat "$scratch/err")"
grep -q "secret" "$scratch/out" "$scratch/err" && fail "the password was printed"
settings ""
setup 1
# A server that refuses the owner: its reason is told.
settings "host=$PGHOST port=$PGPORT dbname=numora"
PGPASSFILE=/dev/null setup 1
grep -q "password" "$scratch/err" || fail "no reason for a refused login: $(cat "$scratch/err")"
# Laid out, with the class.
setup 0 "$scratch/classes.csv"
grep -q "CREATE TABLE IF NOT EXISTS numora.tests" "$scratch/out" ||
    fail "the steps were not told: $(cat "$scratch/out")"
grep -q "pupil_a" "$scratch/out" || fail "pupil_a was not added: $(cat "$scratch/out")"
# A line that is no class line is refused with its number.
printf '4b,teacher,teacher_t\n4b;pupil;x\n' >"$scratch/bad.csv"
setup 1 "$scratch/bad.csv"
grep -q "2" "$scratch/err" || fail "the bad line was not named: $(cat "$scratch/err")"
pg_owner_sql "GRANT numora_pupil TO pupil_b" >/dev/null
# Runs SQL as a role; prints its rows, or "ERROR: ..." when the server refuses it.
as() {
    local out
    if out=$(PGUSER=$1 psql -X -q -tA -v ON_ERROR_STOP=1 -c "$2" 2>&1); then
        echo "$out"
    else
        echo "$out" | grep -o "ERROR: .*" | tr -s " " | head -n 1
    fi
}
expect() { # ROLE SQL WANTED
    local got
    got=$(as "$1" "$2")
    [ "$got" = "$3" ] || fail "$1: $2 gave '$got', not '$3'"
}
expect_refused() { # ROLE SQL
    local got
    got=$(as "$1" "$2")
    [[ $got == ERROR:* ]] || fail "$1 was allowed: $2 ($got)"
}

test_row() { # ID [LEARNER]
    local learner=${2:+"learner, "} value=${2:+"'$2', "}
    echo "INSERT INTO numora.tests (id, ${learner}started_at, kind, operands, ranges, expressions,
          answered, correct, total_ms, stopped)
          VALUES ('$1', ${value}now(), 'Addition', 2, '1..9;1..9', 2, 2, 1, 4000, false)
          ON CONFLICT (id) DO NOTHING"
}
a1=11111111-1111-4111-8111-111111111111
a2=22222222-2222-4222-8222-222222222222
b1=33333333-3333-4333-8333-333333333333

# A pupil stores as itself: the learner is the database user, whatever the program sends.
expect pupil_a "$(test_row $a1)" ""
expect pupil_a "INSERT INTO numora.answers VALUES ('$a1', 1, '2 + 3', '5', '5', true, 900, 400)" ""
expect_refused pupil_a "$(test_row $a2 pupil_b)"
expect pupil_a "SELECT learner FROM numora.tests" "pupil_a"
# Sent again after a lost answer from the server: stored once.
expect pupil_a "$(test_row $a1)" ""
expect numora_owner "SELECT count(*) FROM numora.tests WHERE id = '$a1'" "1"

# Another pupil reads none of it and cannot add to it.
expect pupil_b "$(test_row $b1)" ""
expect pupil_b "SELECT learner FROM numora.tests ORDER BY 1" "pupil_b"
expect pupil_b "SELECT count(*) FROM numora.answers" "0"
expect_refused pupil_b "INSERT INTO numora.answers VALUES ('$a1', 2, '1 + 1', '2', '3', false, 1, 1)"
expect_refused pupil_b "$(test_row $a2 pupil_a)"

# Nobody but the owner changes or deletes a stored test.
for role in pupil_a pupil_b teacher_t; do
    expect_refused $role "UPDATE numora.tests SET correct = 2"
    expect_refused $role "DELETE FROM numora.tests"
    expect_refused $role "UPDATE numora.answers SET correct = true"
    expect_refused $role "DELETE FROM numora.answers"
    expect_refused $role "TRUNCATE numora.tests"
done
expect_refused pupil_a "INSERT INTO numora.class_pupils SELECT id, 'pupil_b' FROM numora.classes"
expect_refused teacher_t "$(test_row $a2)"

# A teacher reads the pupils of their class, and only those.
expect teacher_t "SELECT learner FROM numora.tests ORDER BY 1" "pupil_a"
expect teacher_t "SELECT count(*) FROM numora.answers" "1"
expect teacher_t "SELECT name FROM numora.classes" "4b"
expect pupil_a "SELECT count(*) FROM numora.class_pupils" "ERROR: permission denied for table class_pupils"

# Laying the schema out again changes nothing.
setup 0 "$scratch/classes.csv"
expect numora_owner "SELECT count(*) FROM numora.tests" "2"
expect numora_owner "SELECT count(*) FROM numora.class_pupils" "1"

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "class server roles: all checks passed"

# The program's connection: what it sends arrives whole and once, as the pupil.
PG_OWNER=$PG_OWNER "$port_test" || fail "the program's connection to the server"
[ "$failures" -eq 0 ] || exit 1
