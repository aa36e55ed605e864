#!/usr/bin/python3
"""Keys for a keyboard-only walk, with the focus read through AT-SPI between them: presses the
given key until the focused object has the wanted role (and name, when given), or fails.

    keyboard.py until KEY ROLE [NAME] [MAX]    press KEY until the focus is on ROLE [NAME]
    keyboard.py focus ROLE [NAME]              fail unless the focus is on ROLE [NAME] now

Only keys are sent (xdotool key), never a pointer event.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, fail  # noqa: E402


def focused(obj):
    try:
        if obj.get_state_set().contains(Atspi.StateType.FOCUSED):
            # Qt calls the current cell of every table focused; only that of the table with the
            # focus has it.
            parent = obj.get_parent()
            if obj.get_role_name() != "table cell" or (
                    parent is not None
                    and parent.get_state_set().contains(Atspi.StateType.FOCUSED)):
                return obj
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                found = focused(child)
                if found is not None:
                    return found
    except GLib.Error:
        pass
    return None


def describe(obj):
    if obj is None:
        return "nothing"
    text = f"{obj.get_role_name()} '{obj.get_name()}'"
    if obj.get_role_name() == "table cell" and obj.get_parent() is not None:
        text += " in " + describe(obj.get_parent())
    return text


def on(obj, role, name):
    if obj is None:
        return False
    if obj.get_role_name() == role and (name is None or obj.get_name() == name):
        return True
    # A cell stands for its table.
    parent = obj.get_parent()
    return obj.get_role_name() == "table cell" and parent is not None and on(parent, role, name)


def focus_now(app):
    # The focus may take a moment to settle after a key.
    time.sleep(0.3)
    app.clear_cache()
    return focused(app)


def main():
    app = application(150)
    if sys.argv[1] == "focus":
        role = sys.argv[2]
        name = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
        for _ in range(20):
            f = focus_now(app)
            if on(f, role, name):
                print("focus on", describe(f))
                return
        fail(f"the focus is on {describe(f)}, not on {role} '{name}'")
    key, role = sys.argv[2], sys.argv[3]
    name = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else None
    limit = int(sys.argv[5]) if len(sys.argv) > 5 else 40
    seen = []
    for _ in range(limit):
        f = focus_now(app)
        if on(f, role, name):
            print(f"focus on {describe(f)} after {len(seen)} x {key}")
            return
        seen.append(describe(f))
        subprocess.run(["xdotool", "key", key], check=True)
    fail(f"{key} never reached {role} '{name}'; the focus went {seen}")


main()
