// Dots per inch of a window and its screen. The programs are per-monitor DPI
// aware (their manifest): they scale their layouts themselves. Windows before
// 10 (1607) lack the per-window functions and get the screen's figure.
#pragma once

#include <windows.h>

UINT WindowDpi(HWND window);
UINT SystemDpi();

// A layout's pixels (at 96 dots per inch) at `dpi`.
inline int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// The outer size of a window whose client area is `width` x `height`.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, UINT dpi);
