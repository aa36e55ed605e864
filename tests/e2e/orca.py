#!/usr/bin/python3
"""A blind user's test, as Orca speaks it: takes a whole test by keyboard while Orca runs on the
same accessibility bus, then reads Orca's own debug log and checks that every expression was
spoken after the Enter before it, that the feedback of the wrong answer named the right result,
and that the summary was spoken at the end.

    orca.py take LANGUAGE-FILE COUNT WRONG-NOS TIMES-FILE [best]
    orca.py check LANGUAGE-FILE ORCA-LOG TIMES-FILE [KEY...]

"take" answers the test (the expressions WRONG-NOS, such as "2,4", one too high), reading each expression from the
tree as a second assistive client; it writes the moments of its keys to TIMES-FILE. "check"
then finds, in the lines Orca logged as "SPEECH OUTPUT", what a user heard between those keys;
each KEY names a text of the language file that must also be heard after the last answer.
"""
import datetime
import json
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from a11y import application, evaluate, fail, read_lang  # noqa: E402


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def find(obj, predicate):
    try:
        if predicate(obj):
            return obj
        if obj.get_role_name() == "table":
            return None
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                found = find(child, predicate)
                if found is not None:
                    return found
    except gi.repository.GLib.Error:
        pass
    return None


def take(L, count, wrong_nos, times_file, expect_best):
    app = application(150)
    app.clear_cache()
    # Orca needs a moment to meet the window before the first key.
    time.sleep(1.5)
    times = {"start": now(), "enter": [], "expressions": [], "answers": []}
    key("F9")
    for no in range(1, count + 1):
        status = f"{no} / {count}"
        deadline = time.monotonic() + 10
        words = None
        while time.monotonic() < deadline:
            app.clear_cache()
            if find(app, lambda o: o.get_role_name() == "label" and o.get_name() == status):
                box = find(app, lambda o: o.get_role_name() == "text"
                           and o.get_name() == L["AccAnswer"])
                if box is not None and box.get_description():
                    words = box.get_description()
                    break
            time.sleep(0.1)
        if words is None:
            fail(f"expression {no} did not come")
        value = evaluate(words, L) + (1 if no in wrong_nos else 0)
        times["expressions"].append(words)
        times["answers"].append(value)
        print(f"expression {no}: '{words}', typing {value}")
        subprocess.run(["xdotool", "type", "--delay", "60", "--", str(value)], check=True)
        times["enter"].append(now())
        key("Return")
    # Room for the feedback, the results and what Orca says of them; a new best comes once the
    # test is stored, which a slower build takes longer to do.
    time.sleep(3)
    if expect_best:
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            app.clear_cache()
            if find(app, lambda o: o.get_role_name() == "notification" and o.get_state_set()
                    .contains(Atspi.StateType.SHOWING)):
                break
            time.sleep(0.2)
        else:
            fail("no new best was shown")
        time.sleep(2)
    times["end"] = now()
    with open(times_file, "w") as f:
        json.dump(times, f)


def check(L, log_file, times_file, after_end):
    with open(times_file) as f:
        times = json.load(f)
    spoken = []
    with open(log_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(?:voice=\w+)?\s*[\[{]", line)
            if m:
                spoken.append((m.group(1), m.group(2)))
    if not spoken:
        fail(f"Orca logged no speech in {log_file}")

    def heard(after, before):
        return [text for t, text in spoken if after <= t < before]

    expressions, answers, enters = times["expressions"], times["answers"], times["enter"]
    count = len(expressions)
    marks = [times["start"]] + enters + [times["end"]]
    for no in range(count):
        said = heard(marks[no], marks[no + 1])
        if not any(expressions[no] in s for s in said):
            fail(f"expression {no + 1} '{expressions[no]}' was not spoken before its answer; "
                 f"Orca said {said}")
        print(f"expression {no + 1}: heard '{expressions[no]}'")
    for no in range(count - 1):
        said = heard(marks[no + 1], marks[no + 2])
        right = evaluate(expressions[no], L)
        if answers[no] != right:
            wanted = L["AccFeedbackWrong"].replace("%s", expressions[no], 1).replace(
                "%s", str(right), 1)
        else:
            wanted = L["AccRight"]
        if not any(wanted in s for s in said):
            fail(f"after answer {no + 1} Orca did not say '{wanted}'; it said {said}")
        print(f"after answer {no + 1}: heard '{wanted}'")
    said = " ".join(heard(enters[-1], times["end"]))
    wrong = sum(1 for e, a in zip(expressions, answers) if evaluate(e, L) != a)
    # The last blank stands for the time, of which the figure is enough.
    summary = re.escape(L["AccResultsSummary"]).replace("%s", r"(\S+?)", 3).replace("%s", r"(\S+)")
    m = re.search(summary, said)
    if not m:
        fail(f"no summary after the last answer; Orca said '{said}'")
    got = [m.group(i) for i in range(1, 5)]
    if got[0] != str(count - wrong) or got[1] != str(wrong) or got[2] != "0":
        fail(f"the summary says {got[:3]} right, wrong, not answered; "
             f"expected {count - wrong}, {wrong}, 0")
    if not re.search(r"\d", got[3]):
        fail(f"the summary's time '{got[3]}' holds no figure")
    print(f"summary: heard '{m.group(0)}'")
    for key in after_end:
        if L[key] not in said:
            fail(f"after the last answer Orca did not say '{L[key]}'; it said '{said}'")
        print(f"after the last answer: heard '{L[key]}'")


if __name__ == "__main__":
    L = read_lang(sys.argv[2])
    if sys.argv[1] == "take":
        take(L, int(sys.argv[3]), {int(n) for n in sys.argv[4].split(",")}, sys.argv[5],
             len(sys.argv) > 6 and sys.argv[6] == "best")
    else:
        check(L, sys.argv[3], sys.argv[4], sys.argv[5:])
