#!/usr/bin/python3
"""Waits for a text shown in the program's window, as AT-SPI reads it, and prints it.

    label.py PREFIX          until a showing label or text starts with PREFIX
    label.py --gone PREFIX   until none does
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, fail  # noqa: E402


def shown(obj, prefix, found):
    try:
        showing = obj.get_state_set().contains(Atspi.StateType.SHOWING)
        name = obj.get_name() or ""
        if showing and obj.get_role_name() in ("label", "text", "static") and \
                name.startswith(prefix):
            found.append(name)
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                shown(child, prefix, found)
    except GLib.Error:
        pass
    return found


def main():
    gone = sys.argv[1] == "--gone"
    prefix = sys.argv[-1]
    seconds = 120
    deadline = time.monotonic() + seconds
    app = application(150)
    while time.monotonic() < deadline:
        app.clear_cache()
        found = shown(app, prefix, [])
        if found and not gone:
            print(found[0])
            return
        if not found and gone:
            return
        time.sleep(0.5)
    fail("'%s' is %s after %d s" % (prefix, "still shown" if gone else "not shown", seconds))


main()
