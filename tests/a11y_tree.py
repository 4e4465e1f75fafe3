"""Reads the running program's accessibility tree as a screen reader does, over AT-SPI:
the windows as frames named by their titles, the boxes named, the About window's links
as links with their addresses and an action, every text once, the picture named. Works
the windows through their actions only: About is shown by its button's action, one link
opened by its own, and the program ended by Exit's.

    a11y_tree.py TITLE OPENED-FILE CAPTION ADDRESS [CAPTION ADDRESS]...
"""

import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def until(condition, what, seconds=20):
    """The condition's first true value, asked again until it comes."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): (action, i) for i in range(action.nActions)}


def press(node, what):
    found = actions(node)
    if "Press" not in found:
        fail(what + " has no Press action: " + ", ".join(found))
    action, index = found["Press"]
    action.doAction(index)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "larviks":
            return app
    return None


def frame(app, title):
    for child in app:
        if child is not None and child.name == title:
            if child.getRoleName() != "frame":
                fail("the window %r is a %s, not a frame" % (title, child.getRoleName()))
            return child
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    title, opened_file = sys.argv[1], sys.argv[2]
    links = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    app = until(application, "the program on the accessibility bus")
    main_window = until(lambda: frame(app, title), "the main window " + title)

    # The three boxes, named by the label and by the frames' captions.
    boxes = [n.name for n in walk(main_window) if n.getRoleName() == "text"]
    panels = [n.name.strip() for n in walk(main_window) if n.getRoleName() == "panel" and n.name]
    expected = ["Первые две буквы серии:"] + [p for p in panels if p]
    if sorted(boxes) != sorted(expected) or len(boxes) != 3:
        fail("the boxes read %r, expected %r" % (boxes, expected))
    buttons = {n.name: n for n in walk(main_window) if n.getRoleName() == "push button"}
    if set(buttons) != {"О программе", "Выход"}:
        fail("the main window's buttons read %r" % sorted(buttons))

    press(buttons["О программе"], "the About button")
    about = until(lambda: frame(app, "О программе..."), "the About window")
    until(lambda: showing(about), "the About window to show")

    nodes = list(walk(about))
    found = {n.name: n for n in nodes if n.getRoleName() == "link"}
    if sorted(found) != sorted(links):
        fail("the links read %r, expected %r" % (sorted(found), sorted(links)))
    for caption, link in found.items():
        if link.description != links[caption]:
            fail("the link %r describes itself as %r, not its address %r"
                 % (caption, link.description, links[caption]))
        if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail("the link %r cannot take the focus" % caption)
        if "Press" not in actions(link):
            fail("the link %r has no action" % caption)
    # Every text once: a label's shadow is no second text.
    texts = [n.name for n in nodes if n.getRoleName() in ("label", "link") and n.name]
    repeated = sorted({t for t in texts if texts.count(t) > 1})
    if repeated:
        fail("read twice: %r" % repeated)
    pictures = [n for n in nodes if n.getRoleName() == "image"]
    if len(pictures) != 1 or not pictures[0].name:
        fail("the picture is not one named image: %r" % [(p.name, p.getRoleName()) for p in pictures])

    # One link opened through its action, once.
    caption = sorted(links)[0]
    press(found[caption], "the link " + caption)

    def opened():
        with open(opened_file, encoding="utf-8") as f:
            return f.read().split()
    if until(opened, "the link's address to be opened") != [links[caption]]:
        fail("opened %r, expected %r" % (opened(), [links[caption]]))

    press(buttons["Выход"], "the Exit button")
    print("accessibility tree: all checks passed")


if __name__ == "__main__":
    main()
