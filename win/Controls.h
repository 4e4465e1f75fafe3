// The controls of a form, made from their layouts: Windows' own group boxes,
// labels, edit boxes, buttons and check boxes, and three of this program's
// own: the shadowed label with a click (TRxLabel), the raised panel (TPanel)
// and the picture (TImage).
#pragma once

#include <windows.h>

#include "win/Layout.h"

void RegisterControlClasses(HINSTANCE instance);

// A control as its layout describes it, not yet placed. `id` comes back with
// its notifications; a TRxLabel sends STN_CLICKED for a click.
HWND CreateControl(const TControlLayout& layout, HWND parent, int id, HINSTANCE instance);

// Labels size themselves to their text in their font, keeping their left edge.
bool FitsText(TControlKind kind);
SIZE TextSize(HWND control, TControlKind kind);
