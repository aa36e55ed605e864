#!/usr/bin/python3
"""Meets the running program as a screen reader does, through AT-SPI, and takes a whole
multiplication test by keyboard: checks the roles and names of the Settings page, of the running
test and of the results against the texts of a language file, reads each expression from the
tree (and from its change events), types the answer it works out, and reads the outcome.

    screenreader.py LANGUAGE-FILE COUNT WRONG-ANSWER-NO [SHOT-FOLDER]

The answer to expression WRONG-ANSWER-NO (1-based) is typed one too high. Prints what it read;
the first check that fails ends it with exit code 1.
"""
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, evaluate, fail, read_lang  # noqa: E402

LANG_FILE, COUNT, WRONG_NO = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else ""
BUILT_IN = {"AccAnswer": "Answer", "AccMinimum": "minimum", "AccMaximum": "maximum"}


L = read_lang(LANG_FILE)


def t(key):
    return L.get(key) or fail(f"{key} is missing from {LANG_FILE}")


def shot(name):
    if SHOTS:
        subprocess.run(["import", "-window", "root", f"{SHOTS}/{name}.png"], check=False)


# --- the tree --------------------------------------------------------------------------------

STATES = {s: getattr(Atspi.StateType, s.upper()) for s in
          ("focusable", "focused", "showing", "selected", "editable")}


class Node:
    def __init__(self, obj, parent):
        self.obj = obj
        self.parent = parent
        self.role = obj.get_role_name()
        self.name = obj.get_name() or ""
        states = obj.get_state_set()
        self.states = {s for s, v in STATES.items() if states.contains(v)}
        self.description = obj.get_description() or ""

    def path(self):
        parts, n = [], self
        while n:
            parts.append(f"{n.role} '{n.name}'")
            n = n.parent
        return " < ".join(parts)

    def inside(self, other):
        n = self.parent
        while n:
            if n.obj == other.obj:
                return True
            n = n.parent
        return False


def tree(app):
    # Nothing stale: the tree changes as pages are shown.
    app.clear_cache()
    nodes = []

    def walk(obj, parent):
        node = Node(obj, parent)
        nodes.append(node)
        # The cells of the results are read through the table interface, not one by one.
        if node.role == "table":
            return
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                walk(child, node)

    walk(app, None)
    return nodes


def check_tree(nodes, expected, what):
    """expected: (role, name, count); count None means at least one. Each must be showing."""
    for role, name, count in expected:
        found = [n for n in nodes if n.role == role and n.name == name]
        if count is not None and len(found) != count:
            fail(f"{what}: {len(found)} {role} '{name}' in the tree, expected {count}")
        if not found:
            fail(f"{what}: no {role} '{name}' in the tree")
        for n in found:
            if "showing" not in n.states:
                fail(f"{what}: {n.path()} is not showing")
    for n in nodes:
        # An empty cell of the results is no control.
        if "focusable" in n.states and "showing" in n.states and not n.name.strip() \
                and n.role != "table cell":
            fail(f"{what}: unnamed focusable control {n.path()}")
        for never in ("rbT", "Auto start"):
            if n.name == never:
                fail(f"{what}: the never visible '{never}' is in the tree: {n.path()}")


def count_role(nodes, role):
    return sum(1 for n in nodes if n.role == role)


def focused(nodes):
    found = [n for n in nodes if "focused" in n.states]
    return found[-1] if found else None


# --- events ----------------------------------------------------------------------------------

NAME_EVENTS = []


def on_name(event):
    try:
        if event.source.get_role_name() == "label":
            value = event.any_data if isinstance(event.any_data, str) else event.source.get_name()
            NAME_EVENTS.append((event.source, value))
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_name)
listener.register("object:property-change:accessible-name")


def pump(seconds):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(predicate, what, seconds=8.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        value = predicate()
        if value:
            return value
    fail(f"timed out waiting for {what}")


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", "--", text], check=True)


# --- spoken expressions ----------------------------------------------------------------------

# --- the scenario ----------------------------------------------------------------------------

app = application()
frame = app.get_child_at_index(0)
print("application:", app.get_name(), "| frame:", frame.get_name())

rows = [t("lblNumber1.Caption"), t("lblNumber2.Caption")] + \
       [t(f"chNumber{i}.Caption") for i in range(3, 7)]
count_name = re.sub(r"[\s:\u00a0]+$", "", t("lblExpressionCount.Caption"))
settings_expected = [
    ("page tab list", "", 1),
    ("page tab", t("sheetSettings.Caption"), 1),
    ("page tab", t("sheetTest.Caption"), 1),
    ("page tab", t("sheetProgress.Caption"), 1),
    ("push button", t("btnRunTest.Caption"), 1),
    ("push button", t("btnOpenTest.Caption"), 1),
    ("push button", t("btnSaveTest.Caption"), 1),
    ("push button", t("sbtnMenu.Caption"), 1),
    ("panel", t("pnNumbers.Caption"), 1),
    ("label", t("cbLang.BoundLabel.Caption"), 1),
    ("label", t("cbTimeLimit.BoundLabel.Caption"), 1),
    ("check box", t("chInstantFeedback.Caption"), 1),
    ("spin button", count_name, 1),
    ("push button", t("AccIncrease"), 13),
    ("push button", t("AccDecrease"), 13),
] + [("radio button", t(f"rbTest{k}.Caption"), 1)
     for k in ("Addition", "Subtraction", "AdditionSubtraction", "Multiplication", "Division")] \
  + [("check box", rows[i], 1) for i in range(2, 6)] \
  + [("check box", t("chShowExpressionClock.Caption"), 1)] \
  + [("spin button", f"{rows[i]}, {t(col)}", 1)
     for i in range(6) for col in ("AccMinimum", "AccMaximum")]

nodes = tree(app)
check_tree(nodes, settings_expected, "Settings page")
for role, n in (("radio button", 5), ("spin button", 13), ("check box", 6), ("page tab", 3)):
    if count_role(nodes, role) != n:
        fail(f"Settings page: {count_role(nodes, role)} {role}s, expected {n}")
tabs = {n.name: n for n in nodes if n.role == "page tab"}
if "selected" not in tabs[t("sheetSettings.Caption")].states:
    fail("the Settings tab is not the selected one")
print(f"Settings page: {len(nodes)} objects, {len(settings_expected)} expected ones named")
shot("settings")

# F9 starts the test; each expression is read from the label and answered in the answer box.
key("F9")
answer_name = t("AccAnswer")
typed, heard = [], []
for no in range(1, COUNT + 1):
    status = f"{no} / {COUNT}"
    nodes = wait_for(lambda: (lambda ns: ns if any(n.role == "label" and n.name == status
                                                 and "showing" in n.states for n in ns)
                              else None)(tree(app)), f"the status '{status}'")
    label = [n for n in nodes if n.role == "label" and n.name and n.name != status
             and n.name != t("PressF9ToRun") and "showing" in n.states]
    expression = [n for n in label if re.fullmatch(r"[\w ]+", n.name) and re.search(r"\d", n.name)]
    if len(expression) != 1:
        fail(f"expression {no}: no single expression label among {[n.name for n in label]}")
    words = expression[0].name
    heard.append(words)
    if no == 1:
        expression_label = expression[0].obj
    elif expression[0].obj != expression_label:
        fail(f"expression {no}: read from another label than the first")
    box = focused(nodes)
    if not box or box.role != "text" or box.name != answer_name:
        fail(f"expression {no}: the focus is on {box.path() if box else 'nothing'}, "
             f"not on the text '{answer_name}'")
    if box.description != words:
        fail(f"expression {no}: the answer box describes '{box.description}', not '{words}'")
    if no == 1:
        check_tree(nodes, [
            ("text", answer_name, 1),
            ("push button", t("actStopTest.Caption"), 1),
            ("push button", t("actNextExpression.Caption"), 1),
            ("label", status, 1),
        ], "running test")
        if "selected" not in {n.name: n for n in nodes if n.role == "page tab"}[
                t("sheetTest.Caption")].states:
            fail("the Test tab is not the selected one during the test")
        shot("running")
    value = evaluate(words, L) + (1 if no == WRONG_NO else 0)
    print(f"expression {no}: heard '{words}', typing {value}")
    type_text(str(value))
    typed.append(str(value))
    key("Return")

# The results: the focus on the grid, its headers, rows and verdicts, the summary line.
table = wait_for(lambda: next((n for n in tree(app) if n.role == "table"
                               and "showing" in n.states), None), "the results table")
pump(0.5)
nodes = tree(app)
table = next(n for n in nodes if n.role == "table")
shot("results")
# The table's name gives the summary, said as the focus comes in.
wrong_count = 1 if 1 <= WRONG_NO <= COUNT else 0
summary_name = t("AccResultsSummary").replace("%s", str(COUNT - wrong_count), 1) \
    .replace("%s", str(wrong_count), 1).replace("%s", "0", 1)
summary_name = summary_name[:summary_name.index("%s")]
if not table.name.startswith(summary_name) or not re.search(r"\d[.,]\d{3} \S", table.name):
    fail(f"results: the table is named '{table.name}', not '{summary_name}' and a time")
box = focused(nodes)
if box is None or (box.obj != table.obj and not box.inside(table)):
    fail(f"results: the focus is on {box.path() if box else 'nothing'}, not on the table")
headers = [t("colResultNo.Header.Caption"), t("colResultExpression.Header.Caption"),
           t("colResultValidValue.Header.Caption"), t("colResultUserValue.Header.Caption"),
           t("colResultTime.Header.Caption"), t("AccVerdict")]
grid = table.obj
if Atspi.Table.get_n_rows(grid) != COUNT:
    fail(f"results: {Atspi.Table.get_n_rows(grid)} rows, expected {COUNT}")
for c, h in enumerate(headers):
    got = Atspi.Table.get_column_header(grid, c).get_name().strip()
    if got != h:
        fail(f"results: column {c} header '{got}', expected '{h}'")
right, wrong = t("AccRight"), t("AccWrong")
for r in range(COUNT):
    row_header = Atspi.Table.get_row_header(grid, r)
    if row_header is None or row_header.get_name() != str(r + 1):
        fail(f"results: row {r} header is not '{r + 1}'")
    cells = [Atspi.Table.get_accessible_at(grid, r, c) for c in range(6)]
    names = [c.get_name() for c in cells]
    if names[0] != str(r + 1) or names[1] != heard[r] or names[3] != typed[r]:
        fail(f"results: row {r + 1} reads {names}, the test heard '{heard[r]}' "
             f"and typed {typed[r]}")
    seconds = re.escape(t("AccSeconds")).replace("%s", r"\d+[.,]\d{3}")
    if not re.fullmatch(seconds, names[4]):
        fail(f"results: row {r + 1} time '{names[4]}' is not read as seconds with their unit")
    verdict = wrong if r + 1 == WRONG_NO else right
    if names[5] != verdict or cells[3].get_description() != verdict:
        fail(f"results: row {r + 1} has the verdict '{names[5]}' and is described "
             f"'{cells[3].get_description()}', expected '{verdict}'")
    print(f"results row {r + 1}: {names} ({verdict})")
summary = [n.name for n in nodes if n.role == "label" and t("Good") in n.name]
if not summary or f"{t('Wrong')} 1" not in summary[0] or f"{t('Good')} {COUNT - 1}" not in summary[0]:
    fail(f"results: no summary line with '{t('Good')} {COUNT - 1}' and '{t('Wrong')} 1' "
         f"among {[n.name for n in nodes if n.role == 'label']}")
print("summary:", summary[0])

# Each expression was announced once, as it came, by a change of the label's name.
pump(0.3)
announced = [value for source, value in NAME_EVENTS if source == expression_label]
if announced != heard:
    fail(f"name changes {announced}, expected one per expression {heard}")
print(f"{len(announced)} name changes, one per expression")
