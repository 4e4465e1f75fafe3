#!/usr/bin/env python3
"""The Win32 forms' reading of a layout (win/layout_header.py) over small
layouts of its own: a frame's offset added to what lies in it, a panel kept as
the parent of its picture, fonts inherited through the parents, the order the
controls are made in, the bindings as notifications and handlers, and each
layout it must refuse refused with the reason. The Win32 tests take places, fonts, tab order and bindings from what
it reads, so a fault here would pass there unseen.

    win_layouts.py
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "win"))
import layout_header  # noqa: E402


def widget(cls, name, x, y, w, h, inner="", font=""):
    return (f'<widget class="{cls}" name="{name}"><property name="geometry"><rect><x>{x}</x>'
            f'<y>{y}</y><width>{w}</width><height>{h}</height></rect></property>{font}{inner}'
            '</widget>')


BOLD = ('<property name="font"><font><family>MS Sans Serif</family><pointsize>12</pointsize>'
        '<bold>true</bold></font></property>')


def layout(controls=None, tabs=("Box",), connections=(("Box", "toggled(bool)", "Form", "BoxClick()"),)):
    if controls is None:
        controls = widget("QGroupBox", "Frame", 2, 1, 90, 40,
                          widget("QCheckBox", "Box", 10, 20, 40, 17) +
                          widget("QFrame", "Panel", 50, 5, 30, 30,
                                 widget("TImage", "Picture", 6, 6, 10, 10)),
                          BOLD)
    bindings = "".join(f"<connection><sender>{s}</sender><signal>{g}</signal>"
                       f"<receiver>{r}</receiver><slot>{t}</slot></connection>"
                       for s, g, r, t in connections)
    return ('<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>TFormX</class>' +
            widget("QWidget", "Form", 0, 0, 100, 50, controls) +
            "<tabstops>" + "".join(f"<tabstop>{t}</tabstop>" for t in tabs) + "</tabstops>" +
            f"<connections>{bindings}</connections></ui>")


class Reading(unittest.TestCase):
    def read(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "TFormX.ui")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return layout_header.read(path)

    def test_places_parents_fonts_and_bindings(self):
        form = self.read(layout())
        controls = {c["name"]: c for c in form["controls"]}
        self.assertEqual([c["name"] for c in form["controls"]], ["Frame", "Box", "Panel", "Picture"])
        self.assertEqual(controls["Frame"]["rect"], (2, 1, 90, 40))
        # A frame is drawn beneath its controls, which lie in the window at its offset.
        self.assertEqual((controls["Box"]["rect"], controls["Box"]["parent"]), ((12, 21, 40, 17), None))
        self.assertEqual((controls["Panel"]["rect"], controls["Panel"]["parent"]), ((52, 6, 30, 30), None))
        # A panel holds its picture, placed in it.
        self.assertEqual((controls["Picture"]["rect"], controls["Picture"]["parent"]),
                         ((6, 6, 10, 10), "Panel"))
        fonts = form["fonts"]
        self.assertEqual(fonts[0], ("MS Sans Serif", 8, False))  # the window's, the default
        for name in ("Frame", "Box", "Picture"):
            self.assertEqual(fonts[controls[name]["font"]], ("MS Sans Serif", 12, True), name)
        self.assertEqual(form["tabs"], ["Box"])
        self.assertEqual(form["bindings"], {"Box": [("BN_CLICKED", "BoxClick")]})

    def test_order_of_making(self):
        """Each control is made beneath those before it, so the order of making is the
        windows' order: the tab stops in the tab order from the first, the frames last,
        the outer one lowest, and a panel before its picture."""
        controls = (widget("QGroupBox", "Outer", 0, 0, 100, 50,
                           widget("QLabel", "Label", 0, 0, 10, 10) +
                           widget("QGroupBox", "Inner", 0, 10, 90, 30,
                                  widget("TEdit", "Second", 0, 0, 10, 10) +
                                  widget("TEdit", "First", 0, 10, 10, 10))) +
                    widget("QFrame", "Panel", 0, 40, 30, 10, widget("TImage", "Picture", 0, 0, 5, 5)) +
                    widget("QPushButton", "Third", 50, 40, 10, 10))
        form = self.read(layout(controls, tabs=("First", "Second", "Third"), connections=()))
        names = [c["name"] for c in form["controls"]]
        self.assertEqual([names[i] for i in form["order"]],
                         ["Label", "First", "Second", "Third", "Panel", "Picture", "Inner", "Outer"])

    def test_each_kind_of_binding(self):
        controls = (widget("TEdit", "Edit", 0, 0, 10, 10) + widget("QPushButton", "Button", 0, 10, 10, 10) +
                    widget("QCheckBox", "Box", 0, 20, 10, 10) + widget("TRxLabel", "Link", 0, 30, 10, 10))
        form = self.read(layout(controls, tabs=(), connections=(
            ("Edit", "textChanged(QString)", "Form", "EditChange()"),
            ("Button", "clicked()", "Form", "ButtonClick()"),
            ("Box", "clicked()", "Form", "BoxClick()"),
            ("Box", "toggled(bool)", "Form", "BoxToggle()"),
            ("Link", "Click()", "Form", "LinkClick()"))))
        self.assertEqual(form["bindings"], {
            "Edit": [("EN_CHANGE", "EditChange")], "Button": [("BN_CLICKED", "ButtonClick")],
            "Box": [("BN_CLICKED", "BoxClick"), ("BN_CLICKED", "BoxToggle")],
            "Link": [("STN_CLICKED", "LinkClick")]})

    def test_refused(self):
        cases = [
            ("a tab stop naming no control", layout(tabs=("Box", "Nothing")), "tab stop Nothing"),
            ("a control the Win32 forms do not draw",
             layout(widget("QSlider", "Slider", 0, 0, 10, 10), tabs=(), connections=()), "QSlider"),
            ("a binding from no control",
             layout(connections=(("Nothing", "clicked()", "Form", "NothingClick()"),)), "names no control"),
            ("a binding to another control",
             layout(connections=(("Box", "toggled(bool)", "Panel", "BoxClick()"),)), "to the form only"),
            ("a signal with no notification",
             layout(connections=(("Box", "stateChanged(int)", "Form", "BoxClick()"),)), "stateChanged"),
            ("a picture made before its panel",
             layout(tabs=("Box", "Picture"), connections=()), "before its parent Panel"),
            ("a handler taking arguments",
             layout(connections=(("Box", "toggled(bool)", "Form", "BoxClick(bool)"),)), "no arguments"),
        ]
        for name, text, reason in cases:
            with self.subTest(name), self.assertRaises(SystemExit) as refused:
                self.read(text)
            self.assertIn(reason, str(refused.exception))


if __name__ == "__main__":
    unittest.main()
