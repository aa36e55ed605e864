#!/usr/bin/env bash
# Larger text from the keyboard: at the Compact size, Ctrl++ four times takes every text of the
# window to 200 %, which the settings file holds at once; Settings, a running test, the results
# and Progress are shot at Compact and again at Bigger (Ctrl+5), whose size stays the window's
# own. The next start keeps the scale. E2E_SHOTS, when set, names a folder for the screenshots.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
shots=${E2E_SHOTS:-$E2E_WORK}
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "FormMain.Top=100" \
    "TestType=Multiplication" "Calculations=3" "Number1Min=3" "Number1Max=3" "Number2Min=4" \
    "Number2Max=4" "EscExit=1"

window_shot() {
    import -window root "$E2E_WORK/screen.png" || fail "no screenshot"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    convert "$E2E_WORK/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
window_width() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "$WIDTH"
}
# Settings, a test begun and one answer typed, the results, Progress; shot with the size's name.
# It begins and ends on Settings.
shoot_pages() {
    window_shot "$shots/26-$1-settings.png"
    xdotool key F9
    wait_title "$win" "* - Multiplication test" >/dev/null
    xdotool type --delay 30 12
    sleep 0.4
    window_shot "$shots/26-$1-test.png"
    xdotool key Return
    answer 5
    answer 12
    sleep 0.8
    window_shot "$shots/26-$1-results.png"
    xdotool key ctrl+h
    sleep 1.5
    window_shot "$shots/26-$1-progress.png"
    # Back to Settings for the next size.
    xdotool key ctrl+Tab
    sleep 0.3
}

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool mousemove 1270 790
xdotool key ctrl+1
sleep 0.5
compact=$(window_width)
for _ in 1 2 3 4; do
    xdotool key ctrl+plus
    sleep 0.3
done
[ "$(ini_value "$appdir/numora.ini" TextScale)" = 200 ] ||
    fail "the settings file says TextScale=$(ini_value "$appdir/numora.ini" TextScale) after four steps"
[ "$(window_width)" = "$compact" ] || fail "the text size changed the window's size"
shoot_pages compact

xdotool key ctrl+5
sleep 0.8
[ "$(window_width)" -gt "$compact" ] || fail "Ctrl+5 did not make the window Bigger"
shoot_pages bigger
xdotool key Escape
wait_exit 10
[ "$(ini_value "$appdir/numora.ini" TextScale)" = 200 ] || fail "TextScale=200 not kept"

# The next start shows the larger text from the first frame; Ctrl+0 takes it back to normal.
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
sleep 0.5
window_shot "$shots/26-next-start.png"
xdotool key ctrl+0
sleep 0.5
[ "$(ini_value "$appdir/numora.ini" TextScale)" = 100 ] || fail "Ctrl+0 did not write TextScale=100"
window_shot "$shots/26-normal.png"
xdotool key Escape
wait_exit 10
