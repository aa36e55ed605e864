#!/usr/bin/env bash
# A test file with a seed gives the same expressions on every start of the program; another
# seed gives others. Compared on the expression column of the report.
source "$(dirname "$0")/lib.sh"

# Runs the file's test once, answering every expression with 1, and prints the expressions.
expressions_of_a_start() {
    rm -f LastTest.html
    start_app "$1"
    local win
    win=$(wait_window "$E2E_TITLE")
    wait_title "$win" "* - Division test" >/dev/null
    focus "$win"
    local i
    for i in 1 2 3 4 5; do answer 1; done
    wait_file LastTest.html
    report_rows LastTest.html | cut -d'|' -f2
    xdotool key Escape
    wait_exit 10
}

seeded() {
    write_ini "$1" "[MAIN]" "Autostart=1" "TestType=Division" "Calculations=5" \
        "Number1Min=-10000000" "Number1Max=10000000" "Number2Min=-999" "Number2Max=999" \
        "Number3Active=1" "Number3Min=-99" "Number3Max=99" "EscExit=1" "Seed=$2"
}

seeded a.NmrTest 20261216
first=$(expressions_of_a_start a.NmrTest)
[ "$(echo "$first" | wc -l)" -eq 5 ] || fail "the report holds $(echo "$first" | wc -l) rows"
echo "$first" | grep -q '÷' || fail "no division in: $first"
second=$(expressions_of_a_start a.NmrTest)
[ "$second" = "$first" ] || fail "the same seed gave other expressions: $first / $second"
seeded b.NmrTest 20261217
other=$(expressions_of_a_start b.NmrTest)
[ "$other" != "$first" ] || fail "another seed gave the same expressions"
