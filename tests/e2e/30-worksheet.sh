#!/usr/bin/env bash
# A worksheet from the real window. The menu's "Print worksheet..." asks for copies and the key in
# a dark box, then opens Qt's print preview, dark round a white page; "Save worksheet as PDF..."
# writes the file through Qt's own Save dialog. The sheet holds exactly the expressions that the
# seeded test file loaded at start then asks in a test, in their order, and its key the results
# of that test's report. Dialogs are found through AT-SPI, pixels read from screenshots.
# e2e-timeout: 90
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "no $launcher (package at-spi2-core)"
"$launcher" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
bus_pid=$!
trap 'stop_app; kill "$bus_pid" 2>/dev/null || true' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
command -v pdftotext >/dev/null || fail "no pdftotext (package poppler-utils)"
shots=${E2E_SHOTS:-$E2E_WORK}
here=$(dirname "$0")

# The dialog that has the button: its box on the screen ("X Y W H"), then its buttons' names.
dialog() { /usr/bin/python3 "$here/dialog.py" "$1" || fail "no dialog with '$1'"; }
# Opens the Menu button's menu (F10) and takes its entry that many down from the top, as the
# arrow keys count: before any test Stop, Retry, Repeat and Open report are off and passed over.
# Start test, Load, Save, Export history, Print worksheet, Save worksheet.
menu_entry() {
    xdotool key F10
    sleep 0.5
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}
pixel() { convert "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7; }
# The share of the box "X Y W H" of a screenshot that is white, and that is the dark grey of
# the program's dialogs.
share_of() {
    local x y w h
    read -r x y w h <<<"$3"
    convert "$1" -crop "${w}x${h}+${x}+${y}" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:mean]" info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

write_ini class.NmrTest "[MAIN]" "TestType=Addition" "Calculations=12" "Number1Min=2" \
    "Number1Max=99" "Number2Min=2" "Number2Max=99" "Seed=20261218" "EscExit=1"
start_app "$E2E_WORK/class.NmrTest"
win=$(wait_window "$E2E_TITLE")
focus "$win"

# Print: the box of copies and key, titled as the entry, then the preview of the sheet.
menu_entry 5
wait_window "^Print worksheet$" >/dev/null
out=$(dialog "OK")
box=$(echo "$out" | head -n 1)
[ "$(echo "$out" | tail -n +2 | sort | tr '\n' ' ')" = "Cancel OK " ] ||
    fail "the worksheet box's buttons: $(echo "$out" | tail -n +2)"
import -window root "$shots/30-worksheet-box.png"
read -r bx by _ bh <<<"$box"
[ "$(pixel "$shots/30-worksheet-box.png" "$((bx + 3))" "$((by + bh - 4))")" = "#454545" ] ||
    fail "the worksheet box is not in the dialogs' dark grey"
xdotool key Return
preview=$(wait_window "Print Preview" 20)
sleep 1.5
import -window root "$shots/30-print-preview.png"
geometry=$(xdotool getwindowgeometry "$preview")
pos=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
size=$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
area="$pos $size"
white=$(share_of "$shots/30-print-preview.png" "#FFFFFF" "$area")
dark=$(share_of "$shots/30-print-preview.png" "#2A2A2A" "$area")
bar=$(share_of "$shots/30-print-preview.png" "#333333" "$area")
# A page shown whole enough to read, on dark ground under a dark toolbar.
at_least "$white" 0.15 || fail "the preview shows no page: $white of it is white"
at_least "$dark" 0.1 || fail "the preview's ground is not dark: $dark of it is #2A2A2A"
at_least "$bar" 0.005 || fail "the preview's toolbar is not dark: $bar of it is #333333"
xdotool key Escape
sleep 0.5
focus "$win"

# Save as PDF through Qt's own Save dialog.
menu_entry 6
wait_window "^Save worksheet as PDF$" >/dev/null
dialog "OK" >/dev/null
xdotool key Return
dialog "Save" >/dev/null
xdotool type --delay 20 "$E2E_WORK/sheet.pdf"
xdotool key Return
wait_file "$E2E_WORK/sheet.pdf"
sleep 0.5
pdfinfo "$E2E_WORK/sheet.pdf" | grep -q "^Pages: *2$" || fail "the PDF is not a sheet and its key"
focus "$win"

# The test the loaded file gives, every answer 1: its report against the sheet.
xdotool key F9
sleep 0.5
for _ in $(seq 12); do answer 1; done
wait_file LastTest.html
report_rows LastTest.html | cut -d'|' -f1,2 >asked.txt
report_rows LastTest.html | cut -d'|' -f1,3 >results.txt
[ "$(wc -l <asked.txt)" -eq 12 ] || fail "the report holds $(wc -l <asked.txt) rows"
pdftotext -layout "$E2E_WORK/sheet.pdf" sheet.txt
python3 - sheet.txt >items.txt <<'PY' || fail "the PDF cannot be read"
import re, sys
pages = open(sys.argv[1], encoding="utf-8").read().split("\f")
sheet = re.compile(r"(?:^\s*|\s{2,})(\d+)\. +(\S.*?) +=(?=\s|$)")
key = re.compile(r"(?:^\s*|\s{2,})(\d+)\. +(-?\d{1,3}(?: \d{3})*)(?=\s{2,}|$)")
for kind, page, pattern in (("sheet", pages[0], sheet), ("key", pages[1], key)):
    found = sorted((int(m.group(1)), m.group(2))
                   for line in page.splitlines() for m in pattern.finditer(line))
    for no, text in found:
        print(f"{kind}|{no}|{text}")
PY
diff <(sed -n 's/^sheet|//p' items.txt) asked.txt >/dev/null ||
    fail "the sheet is not the test: $(diff <(sed -n 's/^sheet|//p' items.txt) asked.txt)"
diff <(sed -n 's/^key|//p' items.txt) results.txt >/dev/null ||
    fail "the key is not the test's results: $(diff <(sed -n 's/^key|//p' items.txt) results.txt)"
xdotool key Escape
wait_exit 10
echo "30: worksheet previewed dark, saved, and the same as the test"
