#!/usr/bin/python3
"""Asks the running program, through AT-SPI, where its window is, again and again while a
long-history action runs, and prints the slowest answer: the program answers on the thread that
draws its window, so a window that waits answers late.

    responsive.py SECONDS LIMIT_MS [ACTION]

ACTION, when given, is the name of a push button pressed through AT-SPI first. Prints
"slowest_ms N" and "answers N"; exits 1 when an answer took longer than LIMIT_MS.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

SECONDS, LIMIT_MS = float(sys.argv[1]), float(sys.argv[2])
ACTION = sys.argv[3] if len(sys.argv) > 3 else ""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def find_app():
    desktop = Atspi.get_desktop(0)
    for _ in range(100):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and (app.get_name() or "").startswith("Numora"):
                return app
        time.sleep(0.1)
    fail("the program is not on the accessibility bus")


def find(obj, role, name, depth=0):
    if obj is None or depth > 30:
        return None
    if obj.get_role() == role and (obj.get_name() or "") == name and \
            obj.get_state_set().contains(Atspi.StateType.SHOWING):
        return obj
    for i in range(obj.get_child_count()):
        found = find(obj.get_child_at_index(i), role, name, depth + 1)
        if found is not None:
            return found
    return None


app = find_app()
frame = app.get_child_at_index(0)
if frame is None:
    fail("the program has no window on the accessibility bus")
if ACTION:
    button = find(frame, Atspi.Role.PUSH_BUTTON, ACTION)
    if button is None:
        fail("no button named '%s'" % ACTION)
    button.do_action(0)
slowest = 0.0
answers = 0
end = time.monotonic() + SECONDS
while time.monotonic() < end:
    t0 = time.monotonic()
    # Extents are never cached: each call is answered by the program itself.
    frame.get_extents(Atspi.CoordType.SCREEN)
    slowest = max(slowest, (time.monotonic() - t0) * 1000)
    answers += 1
    time.sleep(0.01)
print("slowest_ms %.1f" % slowest)
print("answers %d" % answers)
if slowest > LIMIT_MS:
    fail("an answer took %.1f ms, more than %.0f ms" % (slowest, LIMIT_MS))
