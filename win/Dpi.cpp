/*
 * Looks up the DPI functions in user32 at run time, so that the program still starts where they
 * are missing; a null or 0 falls back from window to system to screen.
 */
#include "win/Dpi.h"

namespace {

template <class F>
F* User32(const char* name) {
  // The handle adds no reference to the module, so nothing is freed; a name not found gives null,
  // which callers test.
  static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // A function's address kept as its type, the documented use of GetProcAddress.
  return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using TGetDpiForWindow = UINT WINAPI(HWND);
using TGetDpiForSystem = UINT WINAPI();
using TAdjustWindowRectExForDpi = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);

UINT ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static auto* const forWindow = User32<TGetDpiForWindow>("GetDpiForWindow");
  const UINT dpi = forWindow ? forWindow(window) : 0;
  return dpi ? dpi : SystemDpi();
}

UINT SystemDpi() {
  static auto* const forSystem = User32<TGetDpiForSystem>("GetDpiForSystem");
  const UINT dpi = forSystem ? forSystem() : 0;
  return dpi ? dpi : ScreenDpi();
}

SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
  static auto* const adjust = User32<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, width, height};
  if (!adjust || !adjust(&rect, style, FALSE, exStyle, dpi))
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  // The frame pushes left and top below zero: a client 100 wide with 8 on either side runs from -8
  // to 108, so 116.
  return {rect.right - rect.left, rect.bottom - rect.top};
}
