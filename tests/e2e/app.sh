# shellcheck shell=bash
# Ending the program under test, shared by the real-window scenarios and the install check.
# The caller keeps the program's process id in APP_PID.

APP_PID=""

# Ends the program, politely first; also when it has already gone.
stop_app() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        sleep 0.3
        kill -9 "$APP_PID" 2>/dev/null || true
    fi
    [ -z "$APP_PID" ] || wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}
