# shellcheck shell=bash
# A private X server for the real-window tests and the pictures; sourced by scripts/test-e2e.sh,
# scripts/test-install.sh, scripts/screenshots and scripts/gallery-screenshot. start_xvfb
# exports DISPLAY and sets XVFB_PID; stop_xvfb ends it. XVFB_SCREEN sets the screen's size
# (WIDTHxHEIGHT, default 1280x800).

XVFB_PID=""

# The first display from :90 up that no other server holds. Another script may take the same
# number at the same moment, so the lock file must name our server before it counts.
start_xvfb() {
    local n log=${1:-/dev/null} screen=${XVFB_SCREEN:-1280x800}
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        # -noreset: a server resets whenever its last client goes, between two scenarios for
        # one, and a client that connects during the reset is refused ("could not connect to
        # display").
        Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp -noreset >"$log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 100); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
        if kill -0 "$XVFB_PID" 2>/dev/null &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
            export DISPLAY=":$n"
            # Keep the pointer in a corner, away from the controls.
            xdotool mousemove "$((${screen%x*} - 1))" "$((${screen#*x} - 1))" >/dev/null 2>&1 || true
            return 0
        fi
        stop_xvfb
    done
    echo "no free X display found" >&2
    return 1
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    XVFB_PID=""
}
