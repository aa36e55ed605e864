"""What the scenarios' assistive clients share: failing, the language file's texts, the program
on the accessibility bus and working out an expression heard in words."""
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_lang(path):
    texts = {}
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if "=" in line and not line.startswith((";", "[")):
                key, value = line.split("=", 1)
                texts.setdefault(key, value.strip())
    return texts


def application(tries=100):
    """The program on the accessibility bus, waiting a tenth of a second per try."""
    desktop = Atspi.get_desktop(0)
    for _ in range(tries):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and (app.get_name() or "").startswith("Numora"):
                return app
        time.sleep(0.1)
    fail("the program is not on the accessibility bus")


def evaluate(words, texts):
    """Works out the answer to an expression given in the words of a language file, left to
    right."""
    signs = {texts["SpokenPlus"]: "+", texts["SpokenMinus"]: "-", texts["SpokenTimes"]: "*"}
    pattern = "|".join(sorted((re.escape(w) for w in signs), key=len, reverse=True))
    tokens = re.findall(r"\d+|" + pattern, words)
    if " ".join(tokens) != words:
        fail(f"the expression '{words}' holds words that are not the language's")
    value, op, sign, pending = None, None, 1, False
    for tok in tokens:
        if tok.isdigit():
            n = sign * int(tok)
            value = n if value is None else (value * n if op == "*" else
                                             value + n if op == "+" else value - n)
            sign, op, pending = 1, None, False
        elif value is None or pending:
            sign = -sign  # a sign before a number
        else:
            op, pending = signs[tok], True
    if value is None or pending:
        fail(f"the expression '{words}' is incomplete")
    return value
