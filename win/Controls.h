// The controls of a form, made from their layouts: Windows' own group boxes,
// labels, edit boxes, buttons and check boxes, and three of this program's
// own: the shadowed label with a click (TRxLabel), the raised panel (TPanel)
// and the picture (TImage).
#pragma once

#include <windows.h>

#include <string_view>

#include "win/Layout.h"

// A control as its layout describes it, made at its place with its font. `id`
// comes back with its notifications; a TRxLabel sends STN_CLICKED for a click.
HWND CreateControl(const TControlLayout& layout, HWND parent, int id, const RECT& place, HFONT font,
                   HINSTANCE instance);

// Labels size themselves to their text in their font, keeping their left edge;
// measured on any device context of the screen.
bool FitsText(TControlKind kind);
SIZE TextSize(HDC dc, HFONT font, std::wstring_view text, TControlKind kind);
