# shellcheck shell=bash
# Waiting for and ending the program under test, shared by the real-window scenarios, the
# install check and the screenshots. The caller keeps the program's process id in APP_PID.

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

# Waits up to the given seconds (10) for the program to end by itself. Its exit code is the
# program's, or 124 when it is still running (it is then left running, APP_PID kept).
wait_app_exit() {
    local rc=0
    for _ in $(seq "$((${1:-10} * 10))"); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && return 124
    wait "$APP_PID" || rc=$?
    APP_PID=""
    return "$rc"
}
