"""Reads the running program's accessibility tree as a screen reader does, over AT-SPI:
the main window as a frame and the About window as a dialog, named by their titles and
the dialog described by its whole text (every label and link in reading order, each
address once), the boxes named, the About window's links as links with their addresses
(said once where the caption is the address) and an action, every text once, the
picture named. Every offset of every box, empty and full, is asked for
with every boundary, each question answered within a deadline; a change of the lists is
told by a notification. Works the windows through their actions and editable texts only:
the prefix is written into its box, About is shown by its button's action, one link opened
by its own, and the program ended by Exit's.

    a11y_tree.py TITLE OPENED-FILE CAPTION ADDRESS [CAPTION ADDRESS]...
"""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

# A question left unanswered this long is a hang, not a slow answer.
DEADLINE_MS = 10000
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
              pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
              pyatspi.TEXT_BOUNDARY_LINE_END]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    """Delivers the events that have come in."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def until(condition, what, seconds=20, fail_after=True):
    """The condition's first true value, asked again until it comes; at the deadline a
    failure, or with fail_after=False the last value."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    if not fail_after:
        return value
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


def window(app, title, role):
    for child in app:
        if child is not None and child.name == title:
            if child.getRoleName() != role:
                fail("the window %r is a %s, not a %s" % (title, child.getRoleName(), role))
            return child
    return None


def read_every_offset(box, what):
    """Asks for the piece at, before and after every offset, the end included, with
    every boundary: each answer must come, and be a piece of the box's text."""
    text = box.queryText()
    count = text.characterCount
    whole = text.getText(0, -1)
    for boundary in BOUNDARIES:
        for offset in range(count + 1):
            for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                where = "%s: %s(%d, %s) of %r" % (what, ask.__name__, offset, boundary, whole)
                try:
                    piece, start, end = ask(offset, boundary)
                except Exception as error:  # an unanswered call ends in an error
                    fail("%s got no answer: %s" % (where, error))
                if not (0 <= start <= end <= count) or piece != whole[start:end]:
                    fail("%s answered %r (%d, %d)" % (where, piece, start, end))
    for offset in range(count + 1):
        try:
            text.getCharacterAtOffset(offset)
        except Exception as error:
            fail("%s: getCharacterAtOffset(%d) got no answer: %s" % (what, offset, error))


def extents_of(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y)


def text_of(box):
    return box.queryText().getText(0, -1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    title, opened_file = sys.argv[1], sys.argv[2]
    links = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    pyatspi.setTimeout(DEADLINE_MS, DEADLINE_MS)
    notified = []

    def on_showing(event):
        if event.detail1 and event.source is not None \
                and event.source.getRoleName() == "notification":
            notified.append(event.source.name)
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    with open(os.environ["LARVIKS_LISTENING"], "w"):
        pass
    app = until(application, "the program on the accessibility bus")
    main_window = until(lambda: window(app, title, "frame"), "the main window " + title)

    # The three boxes, named by the label and by the frames' captions.
    boxes = [n.name for n in walk(main_window) if n.getRoleName() == "text"]
    panels = [n.name.strip() for n in walk(main_window) if n.getRoleName() == "panel" and n.name]
    expected = ["Первые две буквы серии:"] + [p for p in panels if p]
    if sorted(boxes) != sorted(expected) or len(boxes) != 3:
        fail("the boxes read %r, expected %r" % (boxes, expected))
    buttons = {n.name: n for n in walk(main_window) if n.getRoleName() == "push button"}
    if set(buttons) != {"О программе", "Выход"}:
        fail("the main window's buttons read %r" % sorted(buttons))

    # Every offset of the three boxes, empty and then full; the change is told.
    by_name = {n.name: n for n in walk(main_window) if n.getRoleName() == "text"}
    prefix = by_name[expected[0]]
    lists = [by_name[name] for name in expected[1:]]
    for name, box in by_name.items():
        read_every_offset(box, "the empty box " + name)
    prefix.queryEditableText().insertText(0, "мо", 2)
    until(lambda: all(text_of(box) for box in lists), "the lists after writing the prefix")
    if text_of(prefix) != "МО":
        fail("the prefix reads %r after writing мо" % text_of(prefix))
    state, private = (len(text_of(box).split(", ")) for box in lists)
    said = "%d государственных и %d частных серий для МО" % (state, private)
    until(lambda: said in notified, "a notification %r, not %r" % (said, notified))
    for name, box in by_name.items():
        read_every_offset(box, "the full box " + name)
    prefix.queryEditableText().deleteText(1, 2)
    said = "Списки очищены: в поле одна буква, а нужны две"
    until(lambda: said in notified, "a notification %r, not %r" % (said, notified))
    if any(text_of(box) for box in lists):
        fail("the lists stay after the prefix lost a letter")

    press(buttons["О программе"], "the About button")
    about = until(lambda: window(app, "О программе...", "dialog"), "the About window")
    until(lambda: showing(about), "the About window to show")

    nodes = list(walk(about))
    found = {n.name: n for n in nodes if n.getRoleName() == "link"}
    if sorted(found) != sorted(links):
        fail("the links read %r, expected %r" % (sorted(found), sorted(links)))
    for caption, link in found.items():
        address = "" if caption == links[caption] else links[caption]
        if link.description != address:
            fail("the link %r describes itself as %r, not %r"
                 % (caption, link.description, address))
        if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail("the link %r cannot take the focus" % caption)
        if "Press" not in actions(link):
            fail("the link %r has no action" % caption)
    # Every text once: a label's shadow is no second text. The dialog's description
    # holds each piece, top to bottom, and each address once.
    pieces = [n for n in nodes if n.getRoleName() in ("label", "link", "paragraph") and n.name]
    texts = [n.name for n in pieces]
    repeated = sorted({t for t in texts if texts.count(t) > 1})
    if repeated:
        fail("read twice: %r" % repeated)
    told = about.description
    at = -1
    for piece in sorted(pieces, key=lambda n: (extents_of(n)[1], extents_of(n)[0])):
        found_at = told.find(piece.name.strip(), at + 1)
        if found_at < 0:
            fail("the About window's text %r leaves out or misplaces %r" % (told, piece.name))
        at = found_at
    for address in links.values():
        if told.count(address) > 1:
            fail("the About window's text says %r more than once" % address)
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
