/* The floor of larviks.exe's start-up: a plain C program that makes what it
   makes before its first showing, from the same layout (win/layout_header.py
   --c) and the same manifest and flags: the application's hidden owner window,
   the main form centred on the primary screen with the same controls, classes,
   styles, places, texts and fonts, made at their places in the windows' order,
   the focus in Edit1, and a message loop with the dialog keys. */
#include <windows.h>

#include <commctrl.h>

#include "bench/windows/MainFormLayout.h"
#include "win/WineFonts.h"

static HWND Controls[TForm1_Count];

static int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, (int)dpi, 96); }

static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(Controls[TForm1_Edit1]);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      /* The device context comes as the message's number. */
      const HDC dc = (HDC)wParam; /* NOLINT(performance-no-int-to-ptr) */
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
    }
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

/* Through the generic function type, as ISO C lets a function's address be kept. */
typedef void (*TFunction)(void);
typedef UINT(WINAPI* TGetDpiForSystem)(void);
typedef BOOL(WINAPI* TAdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT);

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command, int show) {
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const POINT origin = {0, 0};
  INITCOMMONCONTROLSEX common = {sizeof common, ICC_STANDARD_CLASSES};
  WNDCLASSEXW wc = {0};
  const HICON icon = LoadIconW(instance, L"MAINICON");
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const TGetDpiForSystem dpiForSystem =
      (TGetDpiForSystem)(TFunction)GetProcAddress(user32, "GetDpiForSystem");
  const TAdjustWindowRectExForDpi adjust =
      (TAdjustWindowRectExForDpi)(TFunction)GetProcAddress(user32, "AdjustWindowRectExForDpi");
  HWND owner, form;
  HFONT fonts[sizeof TForm1_Fonts / sizeof TForm1_Fonts[0]];
  MONITORINFO monitor = {0};
  RECT outer;
  UINT dpi;
  POINT at;
  HDC dc;
  MSG message;
  size_t i;
  (void)previous;
  (void)command;

  InitCommonControlsEx(&common);
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hIcon = wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
  wc.lpszClassName = L"TApplication";
  RegisterClassExW(&wc);
  owner = CreateWindowExW(0, wc.lpszClassName, L"",
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                          GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                          0, NULL, NULL, instance, NULL);
  SetWindowTextW(owner, L"Ларвикс");

  wc.lpfnWndProc = FormProc;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = L"TForm1";
  RegisterClassExW(&wc);
  dpi = dpiForSystem ? dpiForSystem() : 96;
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor);
  outer = (RECT){0, 0, Scaled(TForm1_Width, dpi), Scaled(TForm1_Height, dpi)};
  if (!adjust || !adjust(&outer, style, FALSE, 0, dpi)) AdjustWindowRectEx(&outer, style, FALSE, 0);
  outer.right -= outer.left;
  outer.bottom -= outer.top;
  at.x =
      monitor.rcMonitor.left + (monitor.rcMonitor.right - monitor.rcMonitor.left - outer.right) / 2;
  at.y =
      monitor.rcMonitor.top + (monitor.rcMonitor.bottom - monitor.rcMonitor.top - outer.bottom) / 2;
  form = CreateWindowExW(0, wc.lpszClassName, TForm1_Caption, style, at.x, at.y, outer.right,
                         outer.bottom, owner, NULL, instance, NULL);

  for (i = 0; i < sizeof fonts / sizeof fonts[0]; ++i)
    fonts[i] =
        CreateFontW(-MulDiv(TForm1_Fonts[i].Points, (int)dpi, 72), 0, 0, 0,
                    TForm1_Fonts[i].Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                    RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, DrawnFamily(TForm1_Fonts[i].Family));
  dc = GetDC(form);
  for (i = 0; i < sizeof TForm1_Order / sizeof TForm1_Order[0]; ++i) {
    const int index = TForm1_Order[i];
    const TControlLayout* control = &TForm1_Controls[index];
    SIZE size = {Scaled(control->Place.Width, dpi), Scaled(control->Place.Height, dpi)};
    if (control->Kind == KindLabel) {
      const HGDIOBJ old = SelectObject(dc, fonts[control->Font]);
      TEXTMETRICW metrics;
      GetTextExtentPoint32W(dc, control->Text, lstrlenW(control->Text), &size);
      if (GetTextMetricsW(dc, &metrics)) size.cy = metrics.tmHeight;
      SelectObject(dc, old);
    }
    /* A child's id goes where a top-level window's menu would. */
    const HMENU id = (HMENU)(INT_PTR)(100 + index); /* NOLINT(performance-no-int-to-ptr) */
    const HWND parent = control->Parent < 0 ? form : Controls[control->Parent];
    Controls[index] =
        CreateWindowExW(control->ExStyle, control->Class, control->Text, control->Style,
                        Scaled(control->Place.Left, dpi), Scaled(control->Place.Top, dpi), size.cx,
                        size.cy, parent, id, instance, NULL);
    if (!Controls[index]) return 1; /* a kind of control this program does not make */
    SendMessageW(Controls[index], WM_SETFONT, (WPARAM)fonts[control->Font], FALSE);
    if (control->MaxLength > 0)
      SendMessageW(Controls[index], EM_SETLIMITTEXT, (WPARAM)control->MaxLength, 0);
  }
  ReleaseDC(form, dc);

  ShowWindow(owner, SW_SHOWNA);
  ShowWindow(form, show);
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    if (IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
