#!/usr/bin/env python3
"""Turns Qt Designer layouts (.ui) into a C++ header of constant tables for the
Win32 forms: one layout read by both toolkits.

    layout_header.py OUTPUT.h FORM.ui...

Each form becomes a namespace named after its class (TForm1Layout), with an enum
of its controls, its fonts, its controls in creation order, its tab order, and
its event bindings (<connections>) as Dispatch(form, control, code), which runs
the handler that a control's notification is bound to: a handler the form
lacks fails to compile.
A group box is a frame drawn beneath its controls, so they become children of
the window beside it, placed by its offset; a QFrame stays their parent, as a
panel holds its picture. Fonts are resolved through the parents, as Qt does.
"""

import sys
import xml.etree.ElementTree as ET

KINDS = {
    "QGroupBox": "GroupBox",
    "QLabel": "Label",
    "QLineEdit": "Edit",
    "TEdit": "Edit",
    "QPushButton": "Button",
    "QCheckBox": "CheckBox",
    "TRxLabel": "RxLabel",
    "QFrame": "Panel",
    "TImage": "Image",
}


# The notification that stands for a Qt signal, by the kind of control that sends it.
NOTIFICATIONS = {
    ("Edit", "textChanged(QString)"): "EN_CHANGE",
    ("CheckBox", "toggled(bool)"): "BN_CLICKED",
    ("CheckBox", "clicked()"): "BN_CLICKED",
    ("Button", "clicked()"): "BN_CLICKED",
    ("RxLabel", "Click()"): "STN_CLICKED",
}


def fail(message):
    sys.exit(f"layout_header.py: {message}")


def wide(text):
    """A wide string literal, each character beyond ASCII as a universal name."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code < 0x10000:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    return 'L"' + "".join(out) + '"'


def prop(widget, name):
    return widget.find(f"./property[@name='{name}']")


def rect(widget):
    geometry = prop(widget, "geometry")
    if geometry is None:
        fail(f"{widget.get('name')} has no geometry")
    r = geometry.find("rect")
    return [int(r.findtext(k)) for k in ("x", "y", "width", "height")]


def text(widget, name):
    p = prop(widget, name)
    return "" if p is None else (p.findtext("string") or "")


def font(widget, inherited):
    """The widget's font: what it sets over what its parent has."""
    p = prop(widget, "font")
    if p is None:
        return inherited
    f = p.find("font")
    family = f.findtext("family", inherited[0])
    points = int(f.findtext("pointsize", inherited[1]))
    bold = {"true": True, "false": False}.get(f.findtext("bold"), inherited[2])
    return (family, points, bold)


def colour(widget):
    """The text colour a palette sets, as a Windows COLORREF; -1 for none."""
    c = widget.find("./property[@name='palette']/palette/active/"
                    "colorrole[@role='WindowText']/brush/color")
    if c is None:
        return "-1"
    red, green, blue = (int(c.findtext(k)) for k in ("red", "green", "blue"))
    return f"0x{blue:02X}{green:02X}{red:02X}"


def picture(widget):
    """The resource name of a picture given as ":/NAME.bmp"."""
    name = text(widget, "picture")
    if not name:
        return "nullptr"
    if not (name.startswith(":/") and name.endswith(".bmp")):
        fail(f"{widget.get('name')}: picture {name} is not a :/NAME.bmp resource")
    return wide(name[2:-4])


def read(path):
    """A form's layout as the Win32 forms take it: its class, caption and size,
    its fonts, its controls in creation order (places in the window), its tab
    order and its bindings, {control: [(notification, handler)]}."""
    root = ET.parse(path).getroot()
    top = root.find("widget")
    cls = root.findtext("class")
    fonts = []
    controls = []

    def font_index(f):
        if f not in fonts:
            fonts.append(f)
        return fonts.index(f)

    window_font = font(top, ("MS Sans Serif", 8, False))
    font_index(window_font)

    def walk(widget, parent, dx, dy, inherited):
        for child in widget.findall("widget"):
            kind = KINDS.get(child.get("class"))
            if kind is None:
                fail(f"{path}: {child.get('name')} is a {child.get('class')}, "
                     "which the Win32 forms do not draw")
            x, y, w, h = rect(child)
            f = font(child, inherited)
            max_length = prop(child, "maxLength")
            index = len(controls)
            controls.append({
                "name": child.get("name"),
                "kind": kind,
                "parent": parent,
                "rect": (x + dx, y + dy, w, h),
                "font": font_index(f),
                "text": text(child, "title" if kind == "GroupBox" else "text"),
                "colour": colour(child),
                "max_length": 0 if max_length is None else int(max_length.findtext("number")),
                "picture": picture(child),
            })
            if kind == "GroupBox":
                walk(child, parent, x + dx, y + dy, f)
            else:
                walk(child, controls[index]["name"], 0, 0, f)

    walk(top, None, 0, 0, window_font)
    names = [c["name"] for c in controls]
    tabs = [t.text for t in root.findall("./tabstops/tabstop")]
    for t in tabs:
        if t not in names:
            fail(f"{path}: tab stop {t} names no control")

    bindings = {}
    kinds = {c["name"]: c["kind"] for c in controls}
    for c in root.findall("./connections/connection"):
        sender, signal, receiver, slot = (c.findtext(k, "").strip()
                                          for k in ("sender", "signal", "receiver", "slot"))
        where = f"{path}: {sender}.{signal} to {receiver}.{slot}"
        if sender not in kinds:
            fail(f"{where}: {sender} names no control")
        if receiver != top.get("name"):
            fail(f"{where}: the Win32 forms bind events to the form only")
        code = NOTIFICATIONS.get((kinds[sender], signal))
        if code is None:
            fail(f"{where}: no Win32 notification stands for {signal} of a {kinds[sender]}")
        if not slot.endswith("()") or not slot[:-2].isidentifier():
            fail(f"{where}: a handler takes no arguments")
        bindings.setdefault(sender, []).append((code, slot[:-2]))

    _, _, width, height = rect(top)
    return {"class": cls, "caption": text(top, "windowTitle"), "width": width, "height": height,
            "fonts": fonts, "controls": controls, "tabs": tabs, "bindings": bindings}


def form(path):
    layout = read(path)
    cls, fonts, controls, tabs, bindings = (layout[k] for k in
                                             ("class", "fonts", "controls", "tabs", "bindings"))
    names = [c["name"] for c in controls]
    out = [f"namespace {cls}Layout {{",
           f"enum : int {{ {', '.join(names)} }};",
           "inline constexpr TFontLayout Fonts[] = {"]
    for family, points, bold in fonts:
        out.append(f"    {{{wide(family)}, {points}, {'true' if bold else 'false'}}},")
    out.append("};")
    out.append("inline constexpr TControlLayout Controls[] = {")
    for c in controls:
        parent = "-1" if c["parent"] is None else c["parent"]
        x, y, w, h = c["rect"]
        out.append(f'    {{"{c["name"]}", TControlKind::{c["kind"]}, {parent}, {{{x}, {y}, {w}, {h}}}, '
                   f'{c["font"]}, {wide(c["text"])}, {c["colour"]}, {c["max_length"]}, '
                   f'{c["picture"]}}},')
    out.append("};")
    out.append(f"inline constexpr int TabOrder[] = {{{', '.join(tabs)}}};" if tabs else
               "inline constexpr std::span<const int> TabOrder{};")
    out.append(f"inline constexpr TFormLayout Form = {{{wide(layout['caption'])}, "
               f"{layout['width']}, {layout['height']}, Fonts, Controls, TabOrder}};")
    out.append("// The layout's event bindings: the handler that a control's notification runs.")
    out.append("template <class TF>")
    out.append("void Dispatch([[maybe_unused]] TF& form, int control, [[maybe_unused]] int code) {")
    out.append("  switch (control) {")
    for name in names:
        if name not in bindings:
            continue
        out.append(f"    case {name}:")
        for code, handler in bindings[name]:
            out.append(f"      if (code == {code}) form.{handler}();")
        out.append("      break;")
    out.append("    default:")
    out.append("      break;")
    out.append("  }")
    out.append("}")
    out.append(f"}}  // namespace {cls}Layout")
    return "\n".join(out)


def main():
    if len(sys.argv) < 3:
        fail("usage: layout_header.py OUTPUT.h FORM.ui...")
    output, layouts = sys.argv[1], sys.argv[2:]
    parts = ["// Generated from " + ", ".join(p.rsplit("/", 1)[-1] for p in layouts) +
             " by win/layout_header.py; not to be edited.",
             "#pragma once", "", "#include <windows.h>", "", '#include "win/Layout.h"', ""]
    parts += [form(p) + "\n" for p in layouts]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
