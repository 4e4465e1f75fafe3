#!/usr/bin/env python3
"""Where a form's layout (.ui) puts its controls, for the shell tests that click
them: one line a control, "NAME LEFT TOP WIDTH HEIGHT" in the form's client area
at 96 dots per inch (the offsets of the frames it lies in added), the form's own
line first with its size.

    layout_places.py FORM.ui
"""

import sys
import xml.etree.ElementTree as ET


def place(widget):
    r = widget.find("./property[@name='geometry']/rect")
    if r is None:
        sys.exit(f"layout_places.py: {widget.get('name')} has no geometry")
    return [int(r.findtext(k)) for k in ("x", "y", "width", "height")]


def walk(widget, left, top):
    for child in widget.findall("widget"):
        x, y, w, h = place(child)
        print(child.get("name"), left + x, top + y, w, h)
        walk(child, left + x, top + y)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: layout_places.py FORM.ui")
    form = ET.parse(sys.argv[1]).getroot().find("widget")
    _, _, width, height = place(form)
    print(form.get("name"), 0, 0, width, height)
    walk(form, 0, 0)


if __name__ == "__main__":
    main()
