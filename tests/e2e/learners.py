#!/usr/bin/python3
"""The learner box and the past tests as AT-SPI reads them.

    learners.py text NAME        prints the text of the text field named NAME
    learners.py rows TABLE N     waits until the table named TABLE has N rows and keeps them
                                 for half a second; fails after ten seconds
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, fail  # noqa: E402


def find(obj, roles, name):
    try:
        if obj.get_role_name() in roles and obj.get_name() == name:
            return obj
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            found = find(child, roles, name) if child is not None else None
            if found is not None:
                return found
    except GLib.Error:
        pass
    return None


def text_of(app, name):
    # The box is filled once the window is on screen.
    field, text = None, ""
    for _ in range(50):
        app.clear_cache()
        field = find(app, ("text", "entry"), name)
        if field is not None:
            text = Atspi.Text.get_text(field, 0, Atspi.Text.get_character_count(field))
            if text:
                return text
        time.sleep(0.1)
    if field is None:
        fail(f"no text field '{name}'")
    return text


def rows(app, name, wanted):
    # The page reads the history off the window's thread: the count settles a moment later.
    seen, since = None, None
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        app.clear_cache()
        table = find(app, ("table",), name)
        count = table.get_n_rows() if table is not None else None
        if count != seen:
            seen, since = count, time.monotonic()
        if count == wanted and time.monotonic() - since >= 0.5:
            return
        time.sleep(0.1)
    fail(f"the table '{name}' has {seen} rows, expected {wanted}")


def main():
    app = application(150)
    if sys.argv[1] == "text":
        print(text_of(app, sys.argv[2]))
    elif sys.argv[1] == "rows":
        rows(app, sys.argv[2], int(sys.argv[3]))
    else:
        fail(f"unknown command {sys.argv[1]}")


main()
