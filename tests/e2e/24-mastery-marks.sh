#!/usr/bin/env bash
# The mastery map reads without its colours: on the Progress page each cell of a practised
# setup (2..14 times 2..12, from a generated history) carries its state's mark, and the map
# exported through its button has in every cell the same mark and, as its title, the fact, its
# state and its last answers; headless Chromium draws the page with its marks. E2E_SHOTS, when
# set, names a folder for the screenshots, each also in greyscale.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/build.sh"

root=$(realpath "$(dirname "$0")/../..")
tools=${NUMORA_TOOLS:-$root/build}
maker=$tools/bench/numora_make_history
(cd "$root" && build_if_missing "$tools" numora_make_history "$maker") || fail "no $maker"
shots=${E2E_SHOTS:-$E2E_WORK}
appdir=$(dirname "$E2E_APP")
"$maker" "$appdir/history.sqlite" 400 7 >"$E2E_WORK/make.log" 2>&1 ||
    fail "no history: $(cat "$E2E_WORK/make.log")"
write_ini "$appdir/numora.ini" "[MAIN]" "FormMain.Left=100" "FormMain.Top=100" \
    "TestType=Multiplication" "Calculations=3" "Number1Min=2" "Number1Max=14" "Number2Min=2" \
    "Number2Max=12" "EscExit=1"

# Pixels of exactly that colour in a part of an image (WxH+X+Y).
pixels_in() {
    convert "$1" -crop "$2" +repage -fill black +opaque "#$3" -fill white -opaque "#$3" \
        -format "%[fx:round(mean*w*h)]" info:
}
grey() { convert "$1" -colorspace Gray "${1%.png}-grey.png"; }

start_app
win=$(wait_window "$E2E_TITLE")
focus "$win"
xdotool mousemove --window "$win" 340 15 click 1
sleep 1.5
xdotool mousemove 1270 790
sleep 0.3
import -window root "$E2E_WORK/screen.png" || fail "no screenshot"
eval "$(xdotool getwindowgeometry --shell "$win")"
convert "$E2E_WORK/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/24-map.png"
grey "$shots/24-map.png"
# The map's column, right of the lists: dark marks on slow and mastered cells, white crosses on
# weak ones; the dark look draws nothing else in these two colours there.
map="260x330+430+60"
dark=$(pixels_in "$shots/24-map.png" "$map" 1A1A1A)
white=$(pixels_in "$shots/24-map.png" "$map" FFFFFF)
[ "$dark" -gt 300 ] || fail "only $dark pixels of dark marks on the map"
[ "$white" -gt 30 ] || fail "only $white pixels of white crosses on the map"

# The map exported through the button under it and the save dialog.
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

# Every cell of the page: its mark is its state's, its title names the fact and that state,
# then its answers (or that it was never asked); the counts are the legend's.
python3 - "$E2E_WORK/map.html" <<'EOF' || fail "the exported cells do not carry their marks"
import html.parser, re, sys
marks = {"Mastered": "\u2713", "Known but slow": "~", "Weak": "\u2717", "New": ""}
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.cells, self.cell, self.legend, self.text = [], None, "", ""
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "td" and a.get("class") == "c":
            self.cell = [a.get("title", ""), ""]
    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.cells.append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell[1] += data
        self.text += data
page = Cells()
page.feed(open(sys.argv[1], encoding="utf-8").read())
assert len(page.cells) == 13 * 11, len(page.cells)
counts = {}
for title, mark in page.cells:
    m = re.match(r"(\d+) \* (\d+) \u2014 (.+?)\n(.+)", title, re.S)
    assert m, title
    state = m.group(3)
    assert mark == marks[state], (title, mark)
    if state == "New":
        assert m.group(4) == "Not asked yet", title
    else:
        assert re.match(r".+ \d\d:\d\d   (right|wrong|not answered)", m.group(4)), title
    counts[state] = counts.get(state, 0) + 1
assert set(counts) == set(marks), counts
for state in marks:
    legend = re.search(re.escape(state) + r": (\d+)", page.text)
    assert legend, state
print(counts)
EOF

command -v chromium >/dev/null || fail "no chromium (scripts/deps.sh installs it)"
HOME="$E2E_WORK" timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --window-size=520,520 --screenshot="$shots/24-export-chromium.png" \
    "file://$E2E_WORK/map.html" >chromium.log 2>&1 || fail "chromium: $(tail -n 3 chromium.log)"
grey "$shots/24-export-chromium.png"
[ "$(pixels_in "$shots/24-export-chromium.png" 520x520+0+0 B5524A)" -gt 400 ] ||
    fail "no weak cells in the page as Chromium draws it"
[ "$(pixels_in "$shots/24-export-chromium.png" 520x520+0+0 C8C8C8)" -gt 400 ] ||
    fail "no new cells in the page as Chromium draws it"
