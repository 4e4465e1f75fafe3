#include "win/Form.h"

#include "win/Colours.h"
#include "win/Controls.h"
#include "win/Dpi.h"
#include "win/Text.h"
#include "win/WineFonts.h"

#include <algorithm>

namespace {

// Control ids start above those that the dialog keys send (IDOK for Enter,
// IDCANCEL for Escape), so that neither reaches a control's handler.
constexpr int FirstId = 100;

// Russian character set: the texts are Russian whatever the system's locale.
std::vector<HFONT> MakeFonts(std::span<const TFontLayout> layout, UINT dpi) {
  std::vector<HFONT> fonts;
  fonts.reserve(layout.size());
  for (const TFontLayout& font : layout)
    fonts.push_back(CreateFontW(
        -MulDiv(font.Points, static_cast<int>(dpi), 72), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL,
        FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, DrawnFamily(font.Family)));
  return fonts;
}

using TSetWindowTheme = HRESULT WINAPI(HWND, LPCWSTR, LPCWSTR);

// The visual styles' function, from the system's folder at the first need.
TSetWindowTheme* SetWindowThemeFunction() {
  static const HMODULE uxtheme =
      LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  static auto* const set = reinterpret_cast<TSetWindowTheme*>(
      reinterpret_cast<void*>(uxtheme ? GetProcAddress(uxtheme, "SetWindowTheme") : nullptr));
  return set;
}

MONITORINFO MonitorInfo(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info;
}

// `outer` moved as little as it takes to lie inside `work`, its top-left
// corner first where it is larger.
POINT Inside(POINT at, SIZE outer, const RECT& work) {
  at.x = std::max(std::min(at.x, work.right - outer.cx), work.left);
  at.y = std::max(std::min(at.y, work.bottom - outer.cy), work.top);
  return at;
}

}  // namespace

// What the window still sends while it goes (a control losing the focus, the
// activation passing on) must not reach the handlers of a form already half
// destroyed: from here on Windows' defaults answer it.
TForm::~TForm() {
  Destroying_ = true;
  if (Handle_) DestroyWindow(Handle_);
  for (HFONT font : Fonts_) DeleteObject(font);
}

void TForm::Create(const TFormLayout& layout, const wchar_t* className, DWORD style, DWORD exStyle,
                   HICON icon, bool centred, POINT place, std::span<const TNarrowed> narrowing) {
  Layout_ = &layout;
  Narrowing_ = narrowing;
  const HINSTANCE instance = Host_.Instance();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(instance, className, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    // The one picture for both sizes: Windows would otherwise load a small
    // copy of it from the resources, which holds no other size.
    wc.hIcon = wc.hIconSm = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
  }

  Dpi_ = SystemDpi();
  const MONITORINFO primary = MonitorInfo(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
  SIZE outer = Fit(primary.rcWork, style, exStyle);
  POINT at{Scaled(place.x, Dpi_), Scaled(place.y, Dpi_)};
  if (centred) {
    const RECT& screen = primary.rcMonitor;
    at = {screen.left + (screen.right - screen.left - outer.cx) / 2,
          screen.top + (screen.bottom - screen.top - outer.cy) / 2};
  }
  at = Inside(at, outer, primary.rcWork);
  CreateWindowExW(exStyle, className, layout.Caption, style, at.x, at.y, outer.cx, outer.cy,
                  Host_.Handle(), nullptr, instance, this);

  // A window on a screen other than the primary one's DPI is sized for its own.
  if (const UINT own = WindowDpi(Handle_); own != Dpi_) {
    Dpi_ = own;
    const RECT work = MonitorInfo(MonitorFromWindow(Handle_, MONITOR_DEFAULTTONEAREST)).rcWork;
    outer = Fit(work, style, exStyle);
    RECT placed;
    GetWindowRect(Handle_, &placed);
    at = Inside({placed.left, placed.top}, outer, work);
    SetWindowPos(Handle_, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Build();
}

// The outer size at the window's DPI, as much narrower than the layout as the
// work area needs and the controls that keep their size allow; the specified
// size wherever it fits.
SIZE TForm::Fit(const RECT& work, DWORD style, DWORD exStyle) {
  const int width = Scaled(Layout_->Width, Dpi_), height = Scaled(Layout_->Height, Dpi_);
  const SIZE full = OuterSize(width, height, style, exStyle, Dpi_);
  Cut_ = 0;
  const int excess = full.cx - (work.right - work.left);
  if (excess <= 0 || Narrowing_.empty()) return full;
  // The rightmost edge of what neither moves nor shrinks, a margin beyond it.
  int kept = 0;
  for (std::size_t i = 0; i < Layout_->Controls.size(); ++i) {
    const TControlLayout& control = Layout_->Controls[i];
    const bool follows = std::any_of(Narrowing_.begin(), Narrowing_.end(),
                                     [i](TNarrowed n) { return n.Control == static_cast<int>(i); });
    if (!follows && control.Parent < 0)
      kept = std::max(kept, control.Place.Left + control.Place.Width);
  }
  constexpr int Margin = 12;
  Cut_ = std::clamp(excess, 0, std::max(0, width - Scaled(kept + Margin, Dpi_)));
  return OuterSize(width - Cut_, height, style, exStyle, Dpi_);
}

// Each control made at its place, with its font, in the windows' order: no
// window is moved or re-stacked after it is made.
void TForm::Build() {
  if (!Controls_.empty() || !Handle_) return;
  const TFormLayout& layout = *Layout_;
  const HINSTANCE instance = Host_.Instance();
  Fonts_ = MakeFonts(layout.Fonts, Dpi_);
  Controls_.assign(layout.Controls.size(), nullptr);
  HDC dc = GetDC(Handle_);
  for (const int index : layout.Order) {
    const auto i = static_cast<std::size_t>(index);
    const TControlLayout& control = layout.Controls[i];
    HWND parent = control.Parent < 0 ? Handle_ : Control(control.Parent);
    Controls_[i] = CreateControl(control, parent, FirstId + index, PlaceOf(i, dc, control.Text),
                                 Fonts_[static_cast<std::size_t>(control.Font)], instance);
  }
  ReleaseDC(Handle_, dc);
  ApplyScheme();
  Built();
}

// A themed group box draws its caption in the theme's colour, which a
// high-contrast face may swallow: there they draw in the system's colours
// (WM_CTLCOLORSTATIC), as Windows itself draws them without visual styles.
void TForm::ApplyScheme() {
  const bool unthemed = HighContrast();
  if (unthemed != Unthemed_) {
    if (auto* set = SetWindowThemeFunction()) {
      for (std::size_t i = 0; i < Controls_.size(); ++i)
        if (Layout_->Controls[i].Kind == TControlKind::GroupBox)
          set(Controls_[i], unthemed ? L" " : nullptr, unthemed ? L" " : nullptr);
      Unthemed_ = unthemed;
    }
  }
  // A hidden window is drawn whole when it shows.
  if (IsWindowVisible(Handle_))
    RedrawWindow(Handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::ApplyDpi(UINT dpi) {
  Dpi_ = dpi;
  std::vector<HFONT> fonts = MakeFonts(Layout_->Fonts, dpi);
  for (std::size_t i = 0; i < Controls_.size(); ++i) {
    const auto font = static_cast<std::size_t>(Layout_->Controls[i].Font);
    SendMessageW(Controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[font]), FALSE);
  }
  for (HFONT font : Fonts_) DeleteObject(font);
  Fonts_ = std::move(fonts);
  for (std::size_t i = 0; i < Controls_.size(); ++i) Place(i);
  InvalidateRect(Handle_, nullptr, TRUE);
}

// At the window's DPI, narrowed as the window is; a label fitted to `text` in
// its font, measured on `dc`.
RECT TForm::PlaceOf(std::size_t index, HDC dc, std::wstring_view text) const {
  const TControlLayout& control = Layout_->Controls[index];
  SIZE size{Scaled(control.Place.Width, Dpi_), Scaled(control.Place.Height, Dpi_)};
  if (FitsText(control.Kind))
    size = TextSize(dc, Fonts_[static_cast<std::size_t>(control.Font)], text, control.Kind);
  int left = Scaled(control.Place.Left, Dpi_);
  for (const TNarrowed& n : Narrowing_) {
    if (n.Control != static_cast<int>(index)) continue;
    if (n.How == TNarrowing::Moves)
      left -= Cut_;
    else
      size.cx -= Cut_;
  }
  const int top = Scaled(control.Place.Top, Dpi_);
  return {left, top, left + size.cx, top + size.cy};
}

void TForm::Place(std::size_t index) {
  HDC dc = GetDC(Handle_);
  const RECT place = PlaceOf(index, dc, WindowText(Controls_[index]));
  ReleaseDC(Handle_, dc);
  SetWindowPos(Controls_[index], nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetText(int index, const std::wstring& text) {
  SetWindowTextW(Control(index), text.c_str());
  Place(static_cast<std::size_t>(index));
}

void TForm::ShowInFront() {
  Build();
  ShowWindow(Handle_, IsIconic(Handle_) ? SW_RESTORE : SW_SHOW);
  SetWindowPos(Handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Handle_);
}

// Focus as a dialog keeps it: the control that had it when the window went
// inactive gets it back; the first tab stop at the first activation.
void TForm::Activate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(Handle_, focus)) Focus_ = focus;
    return;
  }
  Host_.Activated(*this);
  if (HIWORD(wParam)) return;  // minimised
  if (!Focus_ || !IsWindow(Focus_)) Focus_ = GetNextDlgTabItem(Handle_, nullptr, FALSE);
  if (Focus_) SetFocus(Focus_);
}

LRESULT TForm::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // From a control only: menus and the dialog keys' IDOK and IDCANCEL come
      // without one.
      const int index = LOWORD(wParam) - FirstId;
      if (lParam && index >= 0 && index < static_cast<int>(Controls_.size()) &&
          reinterpret_cast<HWND>(lParam) == Controls_[static_cast<std::size_t>(index)])
        Command(index, HIWORD(wParam));
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(HighContrast() ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ACTIVATE:
      Activate(wParam);
      return 0;
    case WM_SETFOCUS:
      if (Focus_ && IsWindow(Focus_)) SetFocus(Focus_);
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SYSCOMMAND:
      // The program minimises as a whole, to its one task-bar button.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Host_.Minimise();
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // The suggested place, the size fitted to the new screen's work area.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      Dpi_ = HIWORD(wParam);
      const RECT work = MonitorInfo(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)).rcWork;
      const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle_, GWL_STYLE));
      const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle_, GWL_EXSTYLE));
      const SIZE outer = Fit(work, style, exStyle);
      const POINT at = Inside({suggested->left, suggested->top}, outer, work);
      SetWindowPos(Handle_, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(Dpi_);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      ApplyScheme();
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETHIGHCONTRAST) ApplyScheme();
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) Host_.EndSession();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->Handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    form->Handle_ = nullptr;
  }
  if (message == WM_NCDESTROY || form->Destroying_)
    return DefWindowProcW(window, message, wParam, lParam);
  // Nothing escapes into Windows: the rest of the handler is skipped, the
  // exception shown, and the program goes on.
  try {
    return form->Message(message, wParam, lParam);
  } catch (...) {
    form->Host_.ShowException(window, CurrentExceptionMessage());
  }
  return 0;
}
