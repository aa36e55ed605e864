#!/usr/bin/python3
"""A dialog of the program as AT-SPI shows it: waits for a dialog window that has the given
push button (any dialog without one given) and prints its position and size, then the names of
its push buttons, one a line.

    dialog.py [BUTTON]
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, fail  # noqa: E402


def buttons(obj, found):
    try:
        if obj.get_role_name() == "push button" and obj.get_state_set().contains(
                Atspi.StateType.SHOWING):
            found.append(obj.get_name())
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                buttons(child, found)
    except GLib.Error:
        pass
    return found


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 and sys.argv[1] else None
    app = application(150)
    seen = []
    for _ in range(100):
        app.clear_cache()
        seen = []
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is None or window.get_role_name() not in ("dialog", "alert"):
                continue
            names = buttons(window, [])
            seen.append(names)
            if (wanted is None and names) or wanted in names:
                box = window.get_extents(Atspi.CoordType.SCREEN)
                print(box.x, box.y, box.width, box.height)
                print("\n".join(names))
                return
        time.sleep(0.1)
    fail(f"no dialog with the button '{wanted}'; the dialogs' buttons were {seen}")


main()
