#!/usr/bin/env bash
# High contrast from the Menu button's menu (F10): every page turns light on black at once, the
# focused control gets a thick yellow frame, the results' rows and summary take their dark red
# and light colours, and the choice is in the settings file at once. The next start comes up in
# high contrast by itself; switched off, the window looks exactly as before. E2E_SHOTS, when
# set, names a folder for the screenshots.
source "$(dirname "$0")/lib.sh"

appdir=$(dirname "$E2E_APP")
shots=${E2E_SHOTS:-$E2E_WORK}
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "FormMain.Top=100" \
    "TestType=Multiplication" "Calculations=3" "Number1Min=3" "Number1Max=3" "Number2Min=4" \
    "Number2Max=4" "EscExit=1"

# The window's part of a screenshot of the whole screen.
window_shot() {
    import -window root "$E2E_WORK/screen.png" || fail "no screenshot"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    convert "$E2E_WORK/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
# The share of the image's pixels that are black or nearly so.
black_share() {
    convert "$1" -colorspace Gray -threshold 6% -negate -format "%[fx:mean]" info:
}
# Pixels of exactly that colour.
pixels() {
    convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format "%[fx:round(mean*w*h)]" info:
}
# Pixels near that colour, as smoothed text has few of exactly its own.
pixels_near() {
    convert "$1" -fuzz 12% -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format "%[fx:round(mean*w*h)]" info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# F10 and the menu's entry, found from its end: Exit, Minimize, About, High contrast.
toggle_high_contrast() {
    xdotool key F10
    sleep 0.5
    xdotool key Up Up Up Up Return
    sleep 0.8
}

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
# The pointer away from the window: nothing of it is hot.
xdotool mousemove 1270 790
sleep 0.5
window_shot "$shots/23-dark-settings.png"
dark=$(black_share "$shots/23-dark-settings.png")
at_least 0.05 "$dark" || fail "the dark look is $dark black already"

toggle_high_contrast
[ "$(ini_value "$appdir/numora.ini" HighContrast)" = 1 ] ||
    fail "the settings file does not say HighContrast=1 at once"
xdotool key Tab
sleep 0.4
window_shot "$shots/23-high-settings.png"
high=$(black_share "$shots/23-high-settings.png")
at_least "$high" 0.8 || fail "the Settings page in high contrast is only $high black"
[ "$(pixels "$shots/23-high-settings.png" FFFF00)" -gt 300 ] ||
    fail "no yellow focus frame on the Settings page"

xdotool key F9
wait_title "$win" "* - Multiplication test" >/dev/null
xdotool type --delay 30 12
sleep 0.3
window_shot "$shots/23-high-test.png"
at_least "$(black_share "$shots/23-high-test.png")" 0.8 || fail "the Test page is not black"
# The answer box has the focus, and its frame is yellow.
[ "$(pixels "$shots/23-high-test.png" FFFF00)" -gt 600 ] || fail "no yellow frame on the answer box"
xdotool key Return
answer 5
answer 12
wait_file LastTest.html
sleep 0.5
window_shot "$shots/23-high-results.png"
# The wrong row in dark red, the summary's parts in light green and light red on black.
[ "$(pixels "$shots/23-high-results.png" 5C0A0A)" -gt 1000 ] || fail "no dark red row"
[ "$(pixels "$shots/23-high-results.png" 003D1F)" -gt 1000 ] || fail "no dark green rows"
[ "$(pixels_near "$shots/23-high-results.png" FF9E9E)" -gt 40 ] ||
    fail "no light red in the summary"
[ "$(pixels_near "$shots/23-high-results.png" 8FE3A8)" -gt 40 ] ||
    fail "no light green in the summary"

xdotool mousemove --window "$win" 340 15 click 1
sleep 1.5
xdotool mousemove 1270 790
sleep 0.3
window_shot "$shots/23-high-progress.png"
at_least "$(black_share "$shots/23-high-progress.png")" 0.7 || fail "the Progress page is not black"
xdotool key Escape
wait_exit 10
[ "$(ini_value "$appdir/numora.ini" HighContrast)" = 1 ] || fail "HighContrast=1 not kept"

# The next start is in high contrast from its first frame; switched off, as it was before.
start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool mousemove 1270 790
sleep 0.5
window_shot "$shots/23-high-start.png"
at_least "$(black_share "$shots/23-high-start.png")" 0.8 || fail "the next start is not in high contrast"
toggle_high_contrast
window_shot "$shots/23-dark-again.png"
[ "$(ini_value "$appdir/numora.ini" HighContrast)" = 0 ] || fail "HighContrast=0 not written"
differ=$(compare -metric AE "$shots/23-dark-settings.png" "$shots/23-dark-again.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the dark look differs from before in $differ pixels"
xdotool key Escape
wait_exit 10
