#include "win/Controls.h"

#include <string>
#include <string_view>

#include "win/Colours.h"
#include "win/Dpi.h"
#include "win/Text.h"

namespace {

constexpr int ShadowSize = 1;  // a TRxLabel's text shadow, up and to the left

// Extra bytes of the program's own controls: the font, and a state of their
// own: a label's left button down inside it (a click is a press and a release
// inside), an image's picture.
constexpr int FontSlot = 0;
constexpr int StateSlot = sizeof(LONG_PTR);

const TControlLayout& LayoutOf(HWND window) {
  return *reinterpret_cast<const TControlLayout*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// What the three own classes share: their layout kept from creation, their font.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      result = DefWindowProcW(window, message, wParam, lParam);
      return true;
    }
    case WM_SETFONT:
      SetWindowLongPtrW(window, FontSlot, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    case WM_GETFONT:
      result = GetWindowLongPtrW(window, FontSlot);
      return true;
    case WM_SETTEXT:
      result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return true;
    case WM_ERASEBKGND:
      result = 1;  // painted whole in WM_PAINT
      return true;
    default:
      return false;
  }
}

// Text with enough contrast to be read: 4.5:1, WCAG's for small text.
constexpr double ReadableContrast = 4.5;

struct TRxColours {
  COLORREF Text, Shadow;
  bool Shadowed;
};

// The layout's colour (a link's blue) and the highlight's shadow in the normal
// scheme; in high contrast the system's text, or for a link the hot-track
// colour where that can be read, and no shadow: whatever its colour, a shadow
// fills in the small letters of the bold links.
TRxColours RxColours(int colour) {
  const COLORREF shadow = GetSysColor(COLOR_BTNHIGHLIGHT);
  if (!HighContrast())
    return {colour >= 0 ? static_cast<COLORREF>(colour) : GetSysColor(COLOR_WINDOWTEXT), shadow,
            true};
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  if (colour >= 0 &&
      Contrast(GetSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_BTNFACE)) >= ReadableContrast)
    text = GetSysColor(COLOR_HOTLIGHT);
  return {text, shadow, false};
}

// The caption twice: its shadow one pixel up and to the left, then in its own
// colour; over the button face, with no hover effect.
LRESULT CALLBACK RxLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      const HGDIOBJ oldFont =
          SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrW(window, FontSlot)));
      SetBkMode(dc, TRANSPARENT);
      const std::wstring text = WindowText(window);
      const TRxColours colours = RxColours(LayoutOf(window).Colour);
      if (colours.Shadowed) {
        RECT shadow = client;
        SetTextColor(dc, colours.Shadow);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow,
                  DT_NOPREFIX | DT_SINGLELINE);
      }
      RECT face = client;
      OffsetRect(&face, ShadowSize, ShadowSize);
      SetTextColor(dc, colours.Text);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &face,
                DT_NOPREFIX | DT_SINGLELINE);
      SelectObject(dc, oldFont);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetWindowLongPtrW(window, StateSlot, 1);
      SetCapture(window);
      return 0;
    case WM_LBUTTONUP: {
      const bool pressed = GetWindowLongPtrW(window, StateSlot) != 0;
      SetWindowLongPtrW(window, StateSlot, 0);
      if (GetCapture() == window) ReleaseCapture();
      RECT client;
      GetClientRect(window, &client);
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (pressed && PtInRect(&client, at))
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetWindowLongPtrW(window, StateSlot, 0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A raised bevel one pixel wide around the button face.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, lParam, result)) return result;
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
  EndPaint(window, &paint);
  return 0;
}

// The picture from its top-left corner, neither centred nor fitted: what lies
// beyond the box is not shown. Scaled only as the whole layout is.
LRESULT CALLBACK ImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, lParam, result)) {
    if (message == WM_NCCREATE && LayoutOf(window).Picture) {
      const HANDLE picture =
          LoadImageW(GetModuleHandleW(nullptr), LayoutOf(window).Picture, IMAGE_BITMAP, 0, 0, 0);
      SetWindowLongPtrW(window, StateSlot, reinterpret_cast<LONG_PTR>(picture));
    }
    return result;
  }
  const auto picture = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(window, StateSlot));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      BITMAP size;
      if (picture && GetObjectW(picture, sizeof size, &size)) {
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, picture);
        const UINT dpi = WindowDpi(window);
        if (dpi == 96) {
          BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        } else {
          SetStretchBltMode(dc, HALFTONE);
          StretchBlt(dc, 0, 0, Scaled(size.bmWidth, dpi), Scaled(size.bmHeight, dpi), source, 0, 0,
                     size.bmWidth, size.bmHeight, SRCCOPY);
        }
        SelectObject(source, old);
        DeleteDC(source);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      if (picture) DeleteObject(picture);
      [[fallthrough]];
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The program's own classes, each registered at its first control: the main
// window has none of them, so start-up does not pay for them.
void RegisterOwnClass(TControlKind kind, const wchar_t* name, HINSTANCE instance) {
  WNDPROC proc = nullptr;
  switch (kind) {
    case TControlKind::RxLabel:
      proc = RxLabelProc;
      break;
    case TControlKind::Panel:
      proc = PanelProc;
      break;
    case TControlKind::Image:
      proc = ImageProc;
      break;
    default:
      return;
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(instance, name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

HWND CreateControl(const TControlLayout& layout, HWND parent, int id, const RECT& place, HFONT font,
                   HINSTANCE instance) {
  RegisterOwnClass(layout.Kind, layout.Class, instance);
  HWND control =
      CreateWindowExW(layout.ExStyle, layout.Class, layout.Text, layout.Style, place.left,
                      place.top, place.right - place.left, place.bottom - place.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                      const_cast<TControlLayout*>(&layout));
  if (!control) return nullptr;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (layout.Kind == TControlKind::Edit && layout.MaxLength > 0)
    SendMessageW(control, EM_SETLIMITTEXT, static_cast<WPARAM>(layout.MaxLength), 0);
  return control;
}

bool FitsText(TControlKind kind) {
  return kind == TControlKind::Label || kind == TControlKind::RxLabel;
}

SIZE TextSize(HDC dc, HFONT font, std::wstring_view text, TControlKind kind) {
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics;
  if (GetTextMetricsW(dc, &metrics)) size.cy = metrics.tmHeight;
  SelectObject(dc, old);
  if (kind == TControlKind::RxLabel) {
    size.cx += ShadowSize;
    size.cy += ShadowSize;
  }
  return size;
}
