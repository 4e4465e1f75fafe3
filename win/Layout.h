// The shape of a form's layout as win/layout_header.py writes it from a .ui
// file: places and sizes in pixels at 96 dots per inch, fonts in points.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string_view>

struct TFontLayout {
  const wchar_t* Family;
  int Points;
  bool Bold;
};

enum class TControlKind { GroupBox, Label, Edit, Button, CheckBox, RxLabel, Panel, Image };

struct TRect96 {
  int Left, Top, Width, Height;
};

struct TControlLayout {
  const char* Name;
  TControlKind Kind;
  int Parent;  // the control that holds it (a panel), or -1 for the window
  TRect96 Place;
  int Font;  // into the form's Fonts
  const wchar_t* Text;
  int Colour;              // the text's COLORREF, or -1 for the window's text colour
  int MaxLength;           // 0: no limit of its own
  const wchar_t* Picture;  // a bitmap resource, or nullptr
  const wchar_t* Class;    // the Windows class, with its styles
  DWORD Style, ExStyle;
};

struct TFormLayout {
  const wchar_t* Caption;
  int Width, Height;  // the client area
  std::span<const TFontLayout> Fonts;
  std::span<const TControlLayout> Controls;
  std::span<const int> TabOrder;  // empty where the layout sets none
  // The order to create the controls in, which is the windows' order: the tab
  // order, the frames beneath the rest.
  std::span<const int> Order;
};

// The index of the form's control of that name, or -1.
constexpr int ControlNamed(const TFormLayout& form, std::string_view name) {
  for (std::size_t i = 0; i < form.Controls.size(); ++i)
    if (form.Controls[i].Name == name) return static_cast<int>(i);
  return -1;
}
