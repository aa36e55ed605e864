# shellcheck shell=bash
# Helpers of the real-window scenarios; sourced by each tests/e2e/[0-9]*.sh.
# scripts/test-e2e.sh sets DISPLAY, E2E_WORK (the scenario's own folder, also the current folder)
# and E2E_APP (a copy of the executable with its lang/ folder beside it).

set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/app.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ini.sh"
E2E_TITLE="Numora 1.0"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The program is ended here whatever happens, also when the driver's time limit strikes.
trap stop_app EXIT
trap 'exit 124' TERM INT

# Starts the program in the scenario folder with the given arguments.
start_app() {
    cd "$E2E_WORK"
    "$E2E_APP" "$@" >>"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
}

# Writes a test file that starts its test at once, with Esc switched on, whose every expression
# is the two given operands in the given kind.
#   fixed_test_file FILE KIND COUNT OPERAND1 OPERAND2
fixed_test_file() {
    write_ini "$1" "[MAIN]" "Autostart=1" "TestType=$2" "Calculations=$3" \
        "Number1Min=$4" "Number1Max=$4" "Number2Min=$5" "Number2Max=$5" "EscExit=1"
}

# Prints the id of the first visible window whose title matches the regular expression, waiting
# up to the given seconds (15). A search that meets a window going away fails on its own, so
# each is tried again; the program ending first is said as such.
wait_window() {
    local ids deadline=$((SECONDS + ${2:-15})) err="$E2E_WORK/xdotool.err"
    while :; do
        ids=$(xdotool search --onlyvisible --name "$1" 2>"$err") && [ -n "$ids" ] && break
        if [ -n "${APP_PID:-}" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
            fail "the program ended before a window named '$1' appeared:" \
                "$(tail -n 5 "$E2E_WORK/app.log" 2>/dev/null)"
        fi
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "no window named '$1' appeared $(cat "$err" 2>/dev/null)"
        sleep 0.1
    done
    echo "$ids" | head -n 1
}

visible_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

focus() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "window $1 did not take the focus"
}

# Fails, saying what that means, unless the window's left edge is at the given x.
#   check_left WINDOW X MEANING
check_left() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$1")
    [[ $geometry == *"Position: $2,"* ]] || fail "$3: $geometry"
}

# Types an answer as a person would and confirms it with Enter.
answer() {
    [ -z "$1" ] || xdotool type --delay 30 -- "$1"
    xdotool key Return
}

# Waits until the program has ended; fails when it is still running after the given seconds
# or ends with an error.
wait_exit() {
    local rc=0
    wait_app_exit "${1:-10}" || rc=$?
    [ "$rc" -ne 124 ] || fail "the program did not end"
    [ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
}

wait_file() {
    local i
    for i in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "$1 was not written"
}

# The window title, polled until it matches the pattern (the title follows a key press).
wait_title() {
    local id=$1 pattern=$2 title="" i
    for i in $(seq 50); do
        title=$(xdotool getwindowname "$id" 2>/dev/null || true)
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        [[ $title == $pattern ]] && break
        sleep 0.1
    done
    echo "$title"
}

check_key() {
    local got
    got=$(ini_value "$1" "$2")
    [ "$got" = "$3" ] || fail "$(basename "$1"): $2 is '$got', expected '$3'"
    grep -q "^$2=" "$1" || fail "$(basename "$1"): no key $2"
}

# The rows of the HTML report, one line each: no|expression|valid|user|class|verdict|time
report_rows() {
    tr -d '\r' <"$1" | awk '
        $0 == "<tr>" { n = 0; inrow = 1; next }
        $0 == "</tr>" && inrow {
            if (n == 6) print v[1] "|" v[2] "|" v[3] "|" v[4] "|" c[5] "|" v[5] "|" v[6]
            inrow = 0; next }
        inrow && match($0, /^  <td class="[a-z_]+">/) {
            n++
            cls = substr($0, 14, RLENGTH - 15)
            val = substr($0, RLENGTH + 1)
            sub(/<\/td>$/, "", val)
            c[n] = cls; v[n] = val }'
}

# The value cell of a summary row, e.g. summary LastTest.html "All reults".
summary() {
    tr -d '\r' <"$1" | sed -n "s|^<tr><td>$2</td><td>\(.*\)</td></tr>\$|\1|p"
}

# Compares the report with the expected rows (no|expression|valid|user|class|verdict, without
# the time) and the expected summary values; answered rows must carry a time, a row whose
# seventh field is "none" (an unanswered one) no time at all, and the total time must be the
# sum of the row times, or REPORT_TOTAL when set (a timed test's total is the time it ran).
check_report() {
    local file=$1 all=$2 valid=$3 wrong=$4
    shift 4
    local rows
    rows=$(report_rows "$file")
    [ "$(echo "$rows" | wc -l)" -eq "$#" ] || fail "report has $(echo "$rows" | wc -l) rows, expected $#"
    local i=0 expected row want_time time sum=0
    for expected in "$@"; do
        i=$((i + 1))
        row=$(echo "$rows" | sed -n "${i}p")
        want_time=$(echo "$expected" | cut -s -d'|' -f7)
        expected=$(echo "$expected" | cut -d'|' -f1-6)
        [ "${row%|*}" = "$expected" ] || fail "report row $i is '$row', expected '$expected|...'"
        time=${row##*|}
        if [ "$want_time" = none ]; then
            [ -z "$time" ] || fail "report row $i: time '$time' for an unanswered row"
            continue
        fi
        [[ $time =~ ^[0-9]+\.[0-9]{3}$ ]] || fail "report row $i: time '$time'"
        [ "$time" != "0.000" ] || fail "report row $i: an answered row without a time"
        sum=$((sum + 10#${time%.*} * 1000 + 10#${time#*.}))
    done
    [ "$(summary "$file" "All reults")" = "$all" ] || fail "All reults: $(summary "$file" "All reults")"
    [ "$(summary "$file" "Valid results")" = "$valid" ] ||
        fail "Valid results: $(summary "$file" "Valid results"), expected $valid"
    [ "$(summary "$file" "Wrong results")" = "$wrong" ] ||
        fail "Wrong results: $(summary "$file" "Wrong results"), expected $wrong"
    # Right, wrong and unanswered (a row shown only when there are any) add up to the count.
    local na=0
    [ -z "$(summary "$file" "Not answered")" ] || na=$(summary "$file" "Not answered" | cut -d' ' -f1)
    [ $((${valid%% *} + ${wrong%% *} + na)) -eq "$all" ] ||
        fail "right, wrong and not answered do not add up to $all"
    local total
    total=$(printf '%dm %02d.%03ds' $((sum / 60000)) $((sum / 1000 % 60)) $((sum % 1000)))
    if [ -n "${REPORT_TOTAL:-}" ]; then
        [ "$(summary "$file" "Total time")" = "$REPORT_TOTAL" ] ||
            fail "Total time: $(summary "$file" "Total time"), expected $REPORT_TOTAL"
    else
        [ "$(summary "$file" "Total time")" = "$total" ] ||
            fail "Total time: $(summary "$file" "Total time"), the rows add up to $total"
    fi
    [ -n "$(summary "$file" "Date &amp; time")" ] || fail "no date and time row"
    [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "report without byte-order mark"
    # "</html>" CR LF, as bytes: a command substitution would drop the line end.
    [ "$(tail -c 9 "$file" | od -An -tx1 | tr -d ' \n')" = "3c2f68746d6c3e0d0a" ] ||
        fail "report does not end with </html> CR LF"
}

# A file as the program writes INI files: byte-order mark, [MAIN] first, every line CR LF.
check_ini_form() {
    [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "$(basename "$1") without byte-order mark"
    [ "$(sed -n '1s/^\xef\xbb\xbf//p' "$1" | tr -d '\r')" = "[MAIN]" ] ||
        fail "$(basename "$1") does not start with [MAIN]"
    ! grep -qv $'\r$' "$1" || fail "$(basename "$1") has a line without CR LF"
}
