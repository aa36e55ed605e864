# shellcheck shell=bash
# Counts the checks of a script that runs several and sums them up at the end.

TALLY_PASSED=0
TALLY_FAILED=0

# tally NAME PROBLEM: a check passed when PROBLEM is empty; prints PASS or FAIL with the name.
tally() {
    if [ -z "$2" ]; then
        TALLY_PASSED=$((TALLY_PASSED + 1))
        echo "PASS $1"
    else
        TALLY_FAILED=$((TALLY_FAILED + 1))
        echo "FAIL $1: $2"
    fi
}

# Prints the counts; true when something ran and nothing failed.
tally_summary() {
    echo "$TALLY_PASSED passed, $TALLY_FAILED failed"
    [ "$TALLY_FAILED" -eq 0 ] && [ "$TALLY_PASSED" -gt 0 ]
}

# Prints the counts and ends the script with their verdict.
tally_finish() {
    tally_summary
    exit
}
