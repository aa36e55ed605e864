#!/usr/bin/python3
"""The texts of a table's first row as AT-SPI reads them, one a line.

    table.py NAME
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from a11y import application, fail  # noqa: E402


def find(obj, name):
    try:
        if obj.get_role_name() == "table" and obj.get_name() == name:
            return obj
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            found = find(child, name) if child is not None else None
            if found is not None:
                return found
    except GLib.Error:
        pass
    return None


def main():
    app = application(150)
    for _ in range(50):
        app.clear_cache()
        table = find(app, sys.argv[1])
        if table is not None and table.get_n_rows() > 0:
            for c in range(table.get_n_columns()):
                cell = table.get_accessible_at(0, c)
                print(cell.get_name() if cell is not None else "")
            return
        time.sleep(0.1)
    fail(f"no table '{sys.argv[1]}' with a row")


main()
