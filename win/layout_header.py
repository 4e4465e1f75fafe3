#!/usr/bin/env python3
"""Turns Qt Designer layouts (.ui) into a header of constant tables for the
Win32 forms: one layout read by both toolkits.

    layout_header.py OUTPUT.h FORM.ui...        C++, for the program (win/FormLayouts.h)
    layout_header.py --c OUTPUT.h FORM.ui...    C, for the start-up yardstick (bench/windows)

Each form becomes a namespace named after its class (TForm1Layout; in C a
prefix, TForm1_), with an enum of its controls, its fonts, its controls with
their Windows classes and styles, its tab order, the order to create the
controls in, and (in C++) its event bindings (<connections>) as
Dispatch(form, control, code), which runs the handler that a control's
notification is bound to: a handler the form lacks fails to compile. A group
box is a frame drawn beneath its controls, so they become children of the
window beside it, placed by its offset; a QFrame stays their parent, as a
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

# The Windows class, style and extended style of each kind. Every control that
# takes the focus is a group of its own, so that the arrow keys never move the
# focus, and a tab stop; a frame is clipped by what lies above it.
FOCUSABLE = "WS_TABSTOP | WS_GROUP"
WINDOWS = {
    "GroupBox": ("BUTTON", "BS_GROUPBOX | WS_CLIPSIBLINGS", "0"),
    "Label": ("STATIC", "SS_LEFTNOWORDWRAP | SS_NOPREFIX", "0"),
    "Edit": ("EDIT", f"ES_LEFT | ES_AUTOHSCROLL | {FOCUSABLE}", "WS_EX_CLIENTEDGE"),
    "Button": ("BUTTON", f"BS_PUSHBUTTON | {FOCUSABLE}", "0"),
    "CheckBox": ("BUTTON", f"BS_AUTOCHECKBOX | {FOCUSABLE}", "0"),
    "RxLabel": ("TRxLabel", "", "0"),
    "Panel": ("TPanel", "WS_CLIPCHILDREN", "0"),
    "Image": ("TImage", "", "0"),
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
    """The resource name of a picture given as ":/NAME.bmp", or None."""
    name = text(widget, "picture")
    if not name:
        return None
    if not (name.startswith(":/") and name.endswith(".bmp")):
        fail(f"{widget.get('name')}: picture {name} is not a :/NAME.bmp resource")
    return name[2:-4]


def creation_order(path, controls, tabs):
    """The order to create the controls in, which is the order of the windows
    (each child created goes beneath those before it), so that no window is
    re-stacked: the tab order from its first stop on, then the frames, beneath
    all the rest, the later above the earlier."""
    names = [c["name"] for c in controls]
    stops = [names.index(t) for t in tabs]
    order = [i for i, c in enumerate(controls) if c["kind"] != "GroupBox" and i not in stops[1:]]
    if stops:
        first = order.index(stops[0])
        order[first + 1:first + 1] = stops[1:]
    order += [i for i, c in reversed(list(enumerate(controls))) if c["kind"] == "GroupBox"]
    for place, i in enumerate(order):
        parent = controls[i]["parent"]
        if parent is not None and order.index(names.index(parent)) > place:
            fail(f"{path}: {names[i]} would be created before its parent {parent}")
    return order


def read(path):
    """A form's layout as the Win32 forms take it: its class, caption and size,
    its fonts, its controls in layout order (places in the window), its tab
    order, the order to create the controls in (indices) and its bindings,
    {control: [(notification, handler)]}."""
    root = ET.parse(path).getroot()
    top = root.find("widget")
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
    return {"class": root.findtext("class"), "caption": text(top, "windowTitle"),
            "width": width, "height": height, "fonts": fonts, "controls": controls, "tabs": tabs,
            "order": creation_order(path, controls, tabs), "bindings": bindings}


def control_fields(c, kind, parent, null):
    """What a control's entry holds, in the order of TControlLayout's fields."""
    x, y, w, h = c["rect"]
    win_class, style, ex_style = WINDOWS[c["kind"]]
    style = " | ".join(["WS_CHILD", "WS_VISIBLE"] + ([style] if style else []))
    picture = null if c["picture"] is None else wide(c["picture"])
    return (f'"{c["name"]}", {kind}, {parent}, {{{x}, {y}, {w}, {h}}}, {c["font"]}, '
            f'{wide(c["text"])}, {c["colour"]}, {c["max_length"]}, {picture}, '
            f'{wide(win_class)}, {style}, {ex_style}')


def cpp_form(f):
    cls, names = f["class"], [c["name"] for c in f["controls"]]
    out = [f"namespace {cls}Layout {{",
           f"enum : int {{ {', '.join(names)} }};",
           "inline constexpr TFontLayout Fonts[] = {"]
    for family, points, bold in f["fonts"]:
        out.append(f"    {{{wide(family)}, {points}, {'true' if bold else 'false'}}},")
    out.append("};")
    out.append("inline constexpr TControlLayout Controls[] = {")
    for c in f["controls"]:
        parent = "-1" if c["parent"] is None else c["parent"]
        out.append("    {" + control_fields(c, f"TControlKind::{c['kind']}", parent, "nullptr") + "},")
    out.append("};")
    tabs = f["tabs"]
    out.append(f"inline constexpr int TabOrder[] = {{{', '.join(tabs)}}};" if tabs else
               "inline constexpr std::span<const int> TabOrder{};")
    out.append(f"inline constexpr int Order[] = {{{', '.join(names[i] for i in f['order'])}}};")
    out.append(f"inline constexpr TFormLayout Form = {{{wide(f['caption'])}, "
               f"{f['width']}, {f['height']}, Fonts, Controls, TabOrder, Order}};")
    out.append("// The layout's event bindings: the handler that a control's notification runs.")
    out.append("template <class TF>")
    out.append("void Dispatch([[maybe_unused]] TF& form, int control, [[maybe_unused]] int code) {")
    out.append("  switch (control) {")
    for name in names:
        if name not in f["bindings"]:
            continue
        out.append(f"    case {name}:")
        for code, handler in f["bindings"][name]:
            out.append(f"      if (code == {code}) form.{handler}();")
        out.append("      break;")
    out.append("    default:")
    out.append("      break;")
    out.append("  }")
    out.append("}")
    out.append(f"}}  // namespace {cls}Layout")
    return "\n".join(out)


C_TYPES = """#include <windows.h>

// The kinds of control.
enum { KINDS };
typedef struct {
  const wchar_t* Family;
  int Points;
  BOOL Bold;
} TFontLayout;
typedef struct {
  int Left, Top, Width, Height;
} TRect96;
typedef struct {
  const char* Name;
  int Kind;
  int Parent;
  TRect96 Place;
  int Font;
  const wchar_t* Text;
  int Colour;
  int MaxLength;
  const wchar_t* Picture;
  const wchar_t* Class;
  DWORD Style, ExStyle;
} TControlLayout;
"""


def c_form(f):
    cls, names = f["class"], [c["name"] for c in f["controls"]]
    out = [f"enum {{ {', '.join(f'{cls}_{n}' for n in names)} }};",
           f"enum {{ {cls}_Width = {f['width']}, {cls}_Height = {f['height']}, "
           f"{cls}_Count = {len(names)} }};",
           f"static const wchar_t {cls}_Caption[] = {wide(f['caption'])};",
           f"static const TFontLayout {cls}_Fonts[] = {{"]
    for family, points, bold in f["fonts"]:
        out.append(f"    {{{wide(family)}, {points}, {'TRUE' if bold else 'FALSE'}}},")
    out.append("};")
    out.append(f"static const TControlLayout {cls}_Controls[] = {{")
    for c in f["controls"]:
        parent = "-1" if c["parent"] is None else f"{cls}_{c['parent']}"
        out.append("    {" + control_fields(c, "Kind" + c["kind"], parent, "NULL") + "},")
    out.append("};")
    out.append(f"static const int {cls}_Order[] = {{{', '.join(f'{cls}_{names[i]}' for i in f['order'])}}};")
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    c = args[:1] == ["--c"]
    if c:
        args = args[1:]
    if len(args) < 2:
        fail("usage: layout_header.py [--c] OUTPUT.h FORM.ui...")
    output, layouts = args[0], args[1:]
    forms = [read(p) for p in layouts]
    parts = ["// Generated from " + ", ".join(p.rsplit("/", 1)[-1] for p in layouts) +
             " by win/layout_header.py; not to be edited.", "#pragma once", ""]
    if c:
        kinds = ", ".join("Kind" + k for k in WINDOWS)
        parts += [C_TYPES.replace("KINDS", kinds)] + [c_form(f) + "\n" for f in forms]
    else:
        parts += ["#include <windows.h>", "", '#include "win/Layout.h"', ""]
        parts += [cpp_form(f) + "\n" for f in forms]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(parts))


if __name__ == "__main__":
    main()
