"""Reads where the running program's controls are, over AT-SPI, at one scale: every
control of both windows inside its window, and that inside the work area; the lists'
boxes inside their frames; the buttons and the prefix's label at their designed size
(in logical pixels, which Qt gives). Ends the program by the Exit button's action.

    scale_tree.py TITLE RATIO LEFT TOP RIGHT BOTTOM
"""

import sys
import time

import pyatspi

from a11y_tree import fail, pump, until, walk

# Controls that keep their size at any scale: name, designed width and height.
KEPT = {"О программе": (143, 25), "Выход": (143, 25), "Первые две буквы серии:": (216, 20),
        "Закрыть": (75, 25)}
ROLES = ("text", "push button", "check box", "label", "link", "panel", "image")


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.x + e.width, e.y + e.height)


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] \
        and inner[3] <= outer[3]


def window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "larviks":
            for child in app:
                if child is not None and child.name == title and \
                        child.getState().contains(pyatspi.STATE_SHOWING):
                    return child
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail("%r has no Press action" % node.name)


def problem(win, room, what):
    """What is wrong with the window's places now, and its controls."""
    box = extents(win)
    if not inside(box, room):
        return "%s at %r leaves the work area %r" % (what, box, room), []
    controls = [n for n in walk(win) if n is not win and n.getRoleName() in ROLES]
    if not controls:
        return "%s shows no controls" % what, []
    for node in controls:
        e = extents(node)
        if not inside(e, box):
            return "%s: %s %r at %r is cut by the window at %r" % (
                what, node.getRoleName(), node.name, e, box), controls
        if node.name in KEPT and node.getRoleName() not in ("panel", "text"):
            w, h = KEPT[node.name]
            if abs(e[2] - e[0] - w) > 1 or abs(e[3] - e[1] - h) > 1:
                return "%s: %r is %dx%d, not %dx%d" % (
                    what, node.name, e[2] - e[0], e[3] - e[1], w, h), controls
    panels = {n.name.strip(): extents(n) for n in controls if n.getRoleName() == "panel" and n.name}
    for node in controls:
        if node.getRoleName() == "text" and node.name in panels:
            if not inside(extents(node), panels[node.name]):
                return "%s: the box %r leaves its frame" % (what, node.name), controls
    return None, controls


def check(win, room, what):
    # A window just shown may report its controls at their place before its own place
    # (Qt learns that from the window manager's configure event): asked again until all
    # is in place, for up to 20 s, and what is still wrong then fails.
    deadline = time.monotonic() + 20
    while True:
        pump()
        wrong, controls = problem(win, room, what)
        if wrong is None:
            return controls
        if time.monotonic() > deadline:
            fail(wrong)
        time.sleep(0.05)


def main():
    title, ratio = sys.argv[1], float(sys.argv[2])
    # Qt gives the places in logical pixels; the work area is in the screen's.
    room = tuple(int(v) / ratio for v in sys.argv[3:7])
    main_window = until(lambda: window(title), "the main window")
    controls = check(main_window, room, "the main window")
    buttons = {n.name: n for n in controls if n.getRoleName() == "push button"}
    press(buttons["О программе"])
    about = until(lambda: window("О программе..."), "the About window")
    check(about, room, "the About window")
    press(buttons["Выход"])
    print("scale %s: every control inside its window and the work area" % sys.argv[2])


if __name__ == "__main__":
    main()
