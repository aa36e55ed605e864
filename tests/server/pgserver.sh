# shellcheck shell=bash
# A private PostgreSQL for the tests: its own cluster in a scratch folder, run by an unprivileged
# user, listening on a Unix socket in that folder only (no TCP port), stopped by pg_stop.
#   pg_start DIR      creates and starts the cluster; PGHOST, PGPORT, PGPASSFILE point at it
#   pg_role NAME PASSWORD [GROUP]   a login role, its password in the scratch .pgpass
#   pg_owner_sql SQL  runs SQL as the cluster's owner
#   pg_stop           stops it (also on exit, when the script traps it)
#   pg_resume         starts it again after pg_stop

PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
PG_DIR=""
PG_OWNER=numora_owner

# The user the server runs as: the caller, unless that is root, which PostgreSQL refuses.
pg_user() { [ "$(id -u)" -eq 0 ] && echo nobody || id -un; }
pg_as() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

pg_start() {
    PG_DIR=$1
    [ -x "$PG_BIN/initdb" ] || { echo "no PostgreSQL server (package postgresql)" >&2; return 1; }
    mkdir -p "$PG_DIR"
    chmod 755 "$PG_DIR"
    local owner_pw
    owner_pw=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    # initdb reads the owner's password from a file the server's user can read.
    printf '%s\n' "$owner_pw" >"$PG_DIR/owner.pw"
    mkdir -p "$PG_DIR/data" "$PG_DIR/socket"
    [ "$(id -u)" -eq 0 ] && chown "$(pg_user)" "$PG_DIR/data" "$PG_DIR/socket" "$PG_DIR/owner.pw"
    chmod 700 "$PG_DIR/data"
    pg_as "$PG_BIN/initdb" -D "$PG_DIR/data" -U "$PG_OWNER" --auth=scram-sha-256 \
        --pwfile="$PG_DIR/owner.pw" -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 ||
        { cat "$PG_DIR/initdb.log" >&2; return 1; }
    rm -f "$PG_DIR/owner.pw"
    pg_resume || return 1
    export PGHOST="$PG_DIR/socket" PGPORT=5432 PGDATABASE=postgres
    export PGPASSFILE="$PG_DIR/pgpass"
    : >"$PGPASSFILE"
    chmod 600 "$PGPASSFILE"
    printf '*:*:*:%s:%s\n' "$PG_OWNER" "$owner_pw" >>"$PGPASSFILE"
}

pg_owner_sql() {
    PGUSER=$PG_OWNER psql -X -q -v ON_ERROR_STOP=1 -d "${PGDATABASE:-postgres}" -c "$1"
}

pg_role() {
    local name=$1 password=$2 group=${3:-}
    pg_owner_sql "CREATE ROLE \"$name\" LOGIN PASSWORD '$password'" >/dev/null
    [ -z "$group" ] || pg_owner_sql "GRANT $group TO \"$name\"" >/dev/null
    printf '*:*:*:%s:%s\n' "$name" "$password" >>"$PGPASSFILE"
}

pg_resume() {
    pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -w -t 30 -l "$PG_DIR/data/server.log" \
        -o "-c listen_addresses='' -c unix_socket_directories='$PG_DIR/socket' -c port=5432" \
        start >/dev/null || { cat "$PG_DIR/data/server.log" >&2; return 1; }
}

pg_stop() {
    [ -n "$PG_DIR" ] && [ -d "$PG_DIR/data" ] || return 0
    pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
}
