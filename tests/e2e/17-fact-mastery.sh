#!/usr/bin/env bash
# Fact mastery: two tests answered, one fact wrong and one right after a long pause, make those
# facts weak and slow on the Progress page's map of the setup (2..9 times 2..9); "Practise weak
# facts" (F7) then asks the weak fact first, the slow one next, then facts never asked. The map
# exported as HTML opens in headless Chromium in the same colours. E2E_SHOTS, when set, names a
# folder for the screenshots.
source "$(dirname "$0")/lib.sh"

shots="${E2E_SHOTS:-$E2E_WORK}"
db="$(dirname "$E2E_APP")/history.sqlite"
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
# Colours of the states, as the map and the page draw them.
weak='B5524A' slow='C79A3A'
# Pixels of a colour in an image.
pixels() {
    convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format "%[fx:round(mean*w*h)]" info:
}

# One test of one expression each; a second of thinking is fast.
run_fixed() {
    write_ini "$1" "[MAIN]" "Autostart=1" "TestType=Multiplication" "Calculations=1" \
        "Number1Min=$2" "Number1Max=$2" "Number2Min=$3" "Number2Max=$3" "EscExit=1" \
        "FluencySeconds=1"
    rm -f LastTest.html
    start_app "$1"
    local win
    win=$(wait_window "$E2E_TITLE")
    wait_title "$win" "* - Multiplication test" >/dev/null
    focus "$win"
    sleep "$4"
    answer "$5"
    wait_file LastTest.html
    xdotool key Escape
    wait_exit 10
}
run_fixed wrong.NmrTest 7 8 0 55
run_fixed slow.NmrTest 6 9 2.5 54
[ "$(sql "SELECT group_concat(expression || '=' || correct, ',') FROM answers")" = \
    "7 * 8=0,6 * 9=1" ] || fail "answers: $(sql 'SELECT expression, correct FROM answers')"
[ "$(sql "SELECT first_key_ms > 1000 FROM answers WHERE expression = '6 * 9'")" = 1 ] ||
    fail "the pause before 6 * 9 was not its thinking time"

# The setup of the map, not started.
write_ini tables.NmrTest "[MAIN]" "Autostart=0" "TestType=Multiplication" "Calculations=3" \
    "Number1Min=2" "Number1Max=9" "Number2Min=2" "Number2Max=9" "EscExit=1" "FluencySeconds=1"
rm -f LastTest.html
start_app tables.NmrTest
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool mousemove --window "$win" 340 15 click 1
sleep 1.5
import -window root "$shots/17-mastery-map.png" || fail "no screenshot"
# 7 * 8 and 8 * 7 are one weak fact, 6 * 9 and 9 * 6 one slow fact: two cells of each beside
# the legend's square of 121 pixels, so as many pixels of either colour, and more than that.
nweak=$(pixels "$shots/17-mastery-map.png" "$weak")
nslow=$(pixels "$shots/17-mastery-map.png" "$slow")
[ "$nweak" -gt 400 ] && [ "$nslow" -gt 400 ] || fail "$nweak weak and $nslow slow pixels"
[ $((nweak - nslow)) -lt $((nweak / 10)) ] && [ $((nslow - nweak)) -lt $((nweak / 10)) ] ||
    fail "not as many weak cells ($nweak pixels) as slow ones ($nslow)"

# The practice: weak, slow, then new facts in the map's order.
xdotool key F7
wait_title "$win" "* - Multiplication test" >/dev/null
sleep 0.5
import -window root "$shots/17-practice.png" || fail "no screenshot"
answer 56
answer 54
answer 4
wait_file LastTest.html
rows=$(report_rows LastTest.html | cut -d'|' -f1-4)
[ "$rows" = $'1|7 * 8|56|56\n2|6 * 9|54|54\n3|2 * 2|4|4' ] || fail "practice rows: $rows"
[ "$(sql "SELECT count(*) FROM tests WHERE kind = 'Multiplication' AND ranges = '2..9;2..9'")" = 1 ] ||
    fail "the practice was not stored: $(sql 'SELECT kind, ranges FROM tests')"

# Back on the map, the map exported through its button and the save dialog.
xdotool mousemove --window "$win" 340 15 click 1
sleep 1
import -window root "$shots/17-after-practice.png" || fail "no screenshot"
xdotool mousemove --window "$win" 634 404 click 1
dlg=""
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name "." 2>/dev/null); do
        [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *DIALOG* ]] && dlg=$id
    done
    [ -n "$dlg" ] && break
    sleep 0.1
done
[ -n "$dlg" ] || fail "no save dialog"
focus "$dlg"
xdotool type --delay 20 "$E2E_WORK/map.html"
xdotool key Return
wait_file "$E2E_WORK/map.html"
focus "$win"
xdotool key Escape
wait_exit 10
grep -q "Mastery\|Multiplication test  2..9;2..9" map.html || fail "the page names no setup"

# Headless Chromium draws the exported page in the map's colours: 7 * 8 weak, 6 * 9 now
# practised right in a second (still known, not yet mastered), 2 * 2 the same.
command -v chromium >/dev/null || fail "no chromium (scripts/deps.sh installs it)"
HOME="$E2E_WORK" timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --window-size=500,420 --screenshot="$shots/17-map-in-chromium.png" "file://$E2E_WORK/map.html" \
    >chromium.log 2>&1 || fail "chromium: $(tail -n 3 chromium.log)"
[ "$(pixels "$shots/17-map-in-chromium.png" "$weak")" -gt 400 ] ||
    fail "no weak cells in the page as Chromium draws it"
