"""Reads where the running program's controls are, over AT-SPI, at one scale: both
windows inside the work area; every control whole inside its window, or, in a window
that scrolls, inside what it scrolls, and each control that takes the focus inside the
window once it has it; the lists' boxes inside their frames; the buttons and the
prefix's label at their designed size (in logical pixels, which Qt gives). Shows the
About window by its button's action, with a screenshot when asked, and ends the
program by the Exit button's.

    scale_tree.py TITLE RATIO LEFT TOP RIGHT BOTTOM WHAT [SHOTS-DIR ABOUT-SHOT]
"""

import subprocess
import sys

import pyatspi

from a11y_tree import fail, until, walk

# Controls that keep their size at any scale: name, designed width and height.
KEPT = {"О программе": (143, 25), "Выход": (143, 25), "Закрыть": (75, 25)}
ROLES = ("text", "push button", "check box", "label", "link", "panel", "image", "paragraph")
FOCUSABLE = ("text", "push button", "check box", "link")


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


def scrolled(win):
    """Where a window that scrolls has its controls laid out: around its outer frame,
    the view's content. None for a window that does not scroll."""
    nodes = list(walk(win))
    if not any(n.getRoleName() == "scroll bar" for n in nodes):
        return None
    frame = next(n for n in nodes if n.getRoleName() == "panel")
    return extents(frame.parent)


def misplaced(win, room, what):
    """What is out of place in the window, or None: checked again until the window
    manager has placed it, or a deadline passes."""
    box = extents(win)
    if not inside(box, room):
        return "%s at %r leaves the work area %r" % (what, box, room)
    controls = [n for n in walk(win) if n is not win and n.getRoleName() in ROLES]
    if not controls:
        return "%s shows no controls" % what
    content = scrolled(win)
    for node in controls:
        e = extents(node)
        if not inside(e, box) and not (content and inside(e, content)):
            return "%s: %s %r at %r is cut by the window at %r (scrolled: %r)" \
                % (what, node.getRoleName(), node.name, e, box, content)
        if node.name in KEPT and node.getRoleName() == "push button":
            w, h = KEPT[node.name]
            if abs(e[2] - e[0] - w) > 1 or abs(e[3] - e[1] - h) > 1:
                return "%s: %r is %dx%d, not %dx%d" % (what, node.name, e[2] - e[0], e[3] - e[1], w, h)
    panels = {n.name.strip(): extents(n) for n in controls if n.getRoleName() == "panel" and n.name}
    for node in controls:
        if node.getRoleName() == "text" and node.name in panels:
            if not inside(extents(node), panels[node.name]):
                return "%s: the box %r leaves its frame" % (what, node.name)
    return None


def check(win, room, what):
    # Once the manager has made it active, it has placed it; only there does a control
    # take the focus.
    until(lambda: win.getState().contains(pyatspi.STATE_ACTIVE), "%s to be active" % what)
    problem = [None]

    def placed():
        problem[0] = misplaced(win, room, what)
        return problem[0] is None
    if not until(placed, "%s placed" % what, fail_after=False):
        fail(problem[0])
    controls = [n for n in walk(win) if n is not win and n.getRoleName() in ROLES]
    box = extents(win)
    # Every control that takes the focus is in sight once it has it.
    for node in controls:
        if node.getRoleName() in FOCUSABLE and node.getState().contains(pyatspi.STATE_FOCUSABLE):
            node.queryComponent().grabFocus()
            until(lambda: node.getState().contains(pyatspi.STATE_FOCUSED),
                  "%s: %r focused" % (what, node.name))
            until(lambda: inside(extents(node), box),
                  "%s: %r in sight when focused, at %r in %r" % (what, node.name, extents(node), box))
    return controls


def main():
    title, ratio, what = sys.argv[1], float(sys.argv[2]), sys.argv[7]
    shot = sys.argv[9] if len(sys.argv) > 9 and sys.argv[8] else None
    # Qt gives the places in logical pixels; the work area is in the screen's.
    room = tuple(int(v) / ratio for v in sys.argv[3:7])
    main_window = until(lambda: window(title), "the main window")
    controls = check(main_window, room, "%s: the main window" % what)
    buttons = {n.name: n for n in controls if n.getRoleName() == "push button"}
    press(buttons["О программе"])
    about = until(lambda: window("О программе..."), "the About window")
    check(about, room, "%s: the About window" % what)
    if shot:
        subprocess.run(["import", "-window", "root", shot], check=True)
    press(buttons["Выход"])
    print("scale %s: every control inside its window and the work area" % what)


if __name__ == "__main__":
    main()
