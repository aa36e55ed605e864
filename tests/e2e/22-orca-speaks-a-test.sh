#!/usr/bin/env bash
# A blind user takes a whole test with instant feedback by keyboard while Orca runs, in English
# and in German; Orca's own debug log must hold every expression in words after the Enter
# before it, the feedback of each wrong answer with its right result, and the summary. The
# German test, with one mistake after the English one with two, is a new best, said as well.
# Orca's speech server is off: what it would say is what it logs as "SPEECH OUTPUT".
# e2e-timeout: 120
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

command -v orca >/dev/null || fail "no orca (package orca)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
orca_pid=""
stop_orca() {
    [ -n "$orca_pid" ] || return 0
    # Asked to end, Orca closes its log; killed, it would lose the last lines.
    kill "$orca_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$orca_pid" 2>/dev/null || true
    orca_pid=""
}
trap 'stop_app; stop_orca; kill "$bus_pid" 2>/dev/null || true' EXIT

appdir=$(dirname "$E2E_APP")
driver=$(dirname "$0")/orca.py
for run in "English 2,4" "German 3 NewBestAccuracy"; do
    read -r lang wrong best <<<"$run"
    prefs="$E2E_WORK/orca-$lang"
    mkdir -p "$prefs"
    # Orca's own settings: no speech server to start, no braille, no window of its own.
    cat >"$prefs/user-settings.conf" <<'EOF'
{"general": {"speechServerFactory": "none", "enableBraille": false, "showMainWindow": false,
  "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
EOF
    orca -u "$prefs" --debug-file "$prefs/orca.log" >"$prefs/orca.out" 2>&1 &
    orca_pid=$!
    for _ in $(seq 100); do
        grep -q "SPEECH OUTPUT" "$prefs/orca.log" 2>/dev/null && break
        sleep 0.1
    done
    write_ini "$appdir/numora.ini" "[MAIN]" "LanguageIni=$lang.ini" "TestType=Multiplication" \
        "Calculations=5" "Number1Min=2" "Number1Max=12" "Number2Min=2" "Number2Max=12" \
        "InstantFeedback=1" "EscExit=1"
    start_app
    win=$(wait_window "$E2E_TITLE")
    focus "$win"
    echo "== $lang"
    /usr/bin/python3 "$driver" take "$appdir/lang/$lang.ini" 5 "$wrong" "$prefs/times.json" \
        ${best:+best} ||
        fail "$lang: see above"
    [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/orca-$lang.png"
    xdotool key Escape
    wait_exit 10
    stop_orca
    # shellcheck disable=SC2086 # no key, or one
    /usr/bin/python3 "$driver" check "$appdir/lang/$lang.ini" "$prefs/orca.log" \
        "$prefs/times.json" $best || fail "$lang: see $prefs/orca.log"
done
