#!/usr/bin/env bash
# A screen reader's view of the program, read through AT-SPI on a private session bus: the
# Settings page, a whole test taken by keyboard from what the tree says (each expression read
# from its label and its change events, the answer typed into the focused answer box) and the
# results, in English and in German. E2E_SHOTS names a folder for screenshots along the way.
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "no AT-SPI for Python (packages python3-gi, gir1.2-atspi-2.0)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
trap 'stop_app; kill "$bus_pid" 2>/dev/null || true; wait "$bus_pid" 2>/dev/null || true' EXIT
# Qt offers its tree only when it sees a screen reader running, unless told to.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

appdir=$(dirname "$E2E_APP")
reader=$(dirname "$0")/screenreader.py
for lang in English German; do
    write_ini "$appdir/numora.ini" "[MAIN]" "LanguageIni=$lang.ini" "TestType=Multiplication" \
        "Calculations=3" "Number1Min=-20" "Number1Max=20" "Number2Min=-9" "Number2Max=9" \
        "EscExit=1"
    shots=""
    if [ -n "${E2E_SHOTS:-}" ]; then
        shots="$E2E_SHOTS/$lang"
        mkdir -p "$shots"
    fi
    start_app
    win=$(wait_window "$E2E_TITLE")
    focus "$win"
    echo "== $lang"
    # The second answer is typed wrong, so that the results hold both verdicts.
    /usr/bin/python3 "$reader" "$appdir/lang/$lang.ini" 3 2 $shots || fail "$lang: see above"
    xdotool key Escape
    wait_exit 10
done
