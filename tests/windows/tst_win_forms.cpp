// The Win32 forms in the process, under wine: what the keys of the end-to-end
// test cannot read. The update cycle through the real edit controls (its
// nesting, the write rule, the caret), paste, lists shown from their start,
// the exception box, the layouts' places, fonts and tab order at the screen's
// DPI, the window inside the screen's work area, and the commands.
//   tst_win_forms [CASE]   (LARVIKS_TEST_DPI: the DPI wine was set to, 96 unless told)
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "resources/AboutSettings.h"
#include "tests/support/Check.h"
#include "tests/support/FinalStateTable.h"
#include "win/AboutWindow.h"
#include "win/Dpi.h"
#include "win/FormLayouts.h"
#include "win/Program.h"
#include "win/Text.h"
#include "win/WineFonts.h"

namespace {

namespace L1 = TForm1Layout;
namespace L2 = TForm2Layout;

std::string Utf8(const std::wstring& text) {
  std::string out(
      static_cast<std::size_t>(WideCharToMultiByte(
          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                      static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}
// A window's text in UTF-8, as the checks show it.
std::string Text(HWND window) { return Utf8(WindowText(window)); }

int TestDpi() {
  const char* dpi = std::getenv("LARVIKS_TEST_DPI");
  return dpi ? static_cast<int>(std::strtol(dpi, nullptr, 10)) : 96;
}

// The main form with the native change notices of Edit1 counted: the box sends
// one for each text it is given, so a write of an equal text would show here.
class TCountingForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  int Edit1Notices = 0;

 protected:
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
        reinterpret_cast<HWND>(lParam) == Control(L1::Edit1))
      ++Edit1Notices;
    return TForm1::Message(message, wParam, lParam);
  }
};

// A handler that fails when it writes the private-series list.
class TFailingForm1 : public TForm1 {
 public:
  using TForm1::TForm1;

 protected:
  void WritePrivateList(const std::string& text) override {
    if (!text.empty()) throw std::runtime_error("Сбой");
    TForm1::WritePrivateList(text);
  }
};

// The program as wWinMain starts it, with the main form `TF`, shown.
template <class TF>
struct TSession {
  TApplication Application{GetModuleHandleW(nullptr)};
  TF* Form = &StartProgram<TF>(Application);
  TSession() {
    ShowWindow(Application.Handle(), SW_SHOWNA);
    ShowWindow(Form->Handle(), SW_SHOWNORMAL);
    Application.ProcessMessages();
  }
  HWND operator[](int index) const { return Form->Control(index); }
  // The About window, made by its command at its first showing.
  TForm2& About() {
    Form->Button2Click();
    return *Form2;
  }
};

void Type(HWND box, const std::wstring& text) {
  for (const wchar_t c : text) SendMessageW(box, WM_CHAR, c, 1);
}
void Empty(HWND box) {
  SendMessageW(box, EM_SETSEL, 0, -1);
  SendMessageW(box, WM_CHAR, VK_BACK, 1);
}
std::pair<long long, long long> Selection(HWND box) {
  DWORD start = 0, end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}
void SetClipboard(const std::wstring& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}
// The scroll position of a list box: its first character's place, negative
// once scrolled.
int FirstCharacterX(HWND box) {
  return static_cast<short>(LOWORD(SendMessageW(box, EM_POSFROMCHAR, 0, 0)));
}

// The main form's control of that name; a name the layout lacks fails the case.
int Named(std::string_view name) {
  const int index = ControlNamed(L1::Form, name);
  if (index < 0) throw std::runtime_error("the main form has no " + std::string(name));
  return index;
}

bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The main form's check boxes, in layout order.
std::vector<int> CheckBoxes() {
  std::vector<int> boxes;
  for (std::size_t i = 0; i < L1::Form.Controls.size(); ++i)
    if (L1::Form.Controls[i].Kind == TControlKind::CheckBox) boxes.push_back(static_cast<int>(i));
  return boxes;
}

// A list's start, end and length in characters.
void CheckList(HWND box, const std::string& start, const std::string& end, int length) {
  const std::wstring list = WindowText(box);
  const std::string text = Utf8(list);
  CHECK(text.starts_with(start));
  CHECK(text.ends_with(end));
  CHECK_EQ(static_cast<int>(list.size()), length);
}

TEST_CASE(FinalStatesThroughTheBoxes) {
  const std::vector<TFinalStateRow> rows = ReadFinalStates(LARVIKS_FINAL_STATES);
  CHECK(!rows.empty());
  for (const TFinalStateRow& r : rows) {
    check::TRow row(r.Name);
    TSession<TCountingForm1> session;
    for (const std::string& box : r.Ticked) SendMessageW(session[Named(box)], BM_CLICK, 0, 0);
    const int before = session.Form->Edit1Notices;
    Type(session[L1::Edit1], WideFromUtf8(r.Typed));
    CHECK_EQ(Text(session[L1::Edit1]), r.Edit1);
    CheckList(session[L1::Edit2], r.Edit2Start, r.Edit2End, r.Edit2Length);
    CheckList(session[L1::Edit3], r.Edit3Start, r.Edit3End, r.Edit3Length);
    // A changed prefix nests one cycle; one written back unchanged is not
    // written, so Edit1 notified only the two characters typed.
    const bool changed = r.Edit1 != r.Typed;
    CHECK_EQ(session.Form->DeepestCycle(), changed ? 2 : 1);
    if (!changed) CHECK_EQ(session.Form->Edit1Notices - before, 2);
    // The caret after the prefix.
    const auto end = static_cast<long long>(WideFromUtf8(r.Edit1).size());
    CHECK(Selection(session[L1::Edit1]) == std::pair(end, end));
  }
}

// Each check box, clicked on and off again while Edit1 holds a pair, runs the
// cycle: what was typed into the lists gives way to the lists of the options
// the boxes show. Every check box of the layout, so that one whose click runs
// nothing, or the wrong option, is found: the final states tick their options
// into an empty box, where a cycle that did not run shows nothing.
TEST_CASE(EveryCheckBoxRunsTheCycle) {
  TSession<TCountingForm1> session;
  std::vector<int> options;
  for (const TOptionColumn& column : OptionColumns) options.push_back(Named(column.CheckBox));
  std::vector<int> sorted = options;
  std::sort(sorted.begin(), sorted.end());
  CHECK(sorted == CheckBoxes());  // every check box holds one of the options
  Type(session[L1::Edit1], L"мо");
  for (const int box : CheckBoxes()) {
    for (const bool on : {true, false}) {
      check::TRow row(std::string(L1::Controls[static_cast<std::size_t>(box)].Name) +
                      (on ? " on" : " off"));
      for (const int list : {L1::Edit2, L1::Edit3}) SetWindowTextW(session[list], L"набрано");
      SendMessageW(session[box], BM_CLICK, 0, 0);
      CHECK_EQ(Checked(session[box]), on);
      TSeriesOptions shown;
      for (std::size_t i = 0; i < options.size(); ++i)
        shown.*OptionColumns[i].Option = Checked(session[options[i]]);
      const std::string prefix = Cp1251FromWide(WindowText(session[L1::Edit1]));
      CHECK_EQ(Cp1251FromWide(WindowText(session[L1::Edit2])), BuildStateSeries(prefix, shown));
      CHECK_EQ(Cp1251FromWide(WindowText(session[L1::Edit3])), BuildPrivateSeries(prefix, shown));
    }
  }
}

TEST_CASE(PasteAndTyping) {
  TSession<TCountingForm1> session;
  HWND edit1 = session[L1::Edit1];
  // A paste of two lines keeps the first; one character makes no list.
  SetClipboard(L"м\r\nо");
  SendMessageW(edit1, WM_PASTE, 0, 0);
  CHECK_EQ(Text(edit1), "м");
  CHECK_EQ(Text(session[L1::Edit2]), "");
  // A long paste keeps two characters, normalised; a third typed is refused.
  Empty(edit1);
  SetClipboard(L"москва");
  SendMessageW(edit1, WM_PASTE, 0, 0);
  CHECK_EQ(Text(edit1), "МО");
  Type(edit1, L"а");
  CHECK_EQ(Text(edit1), "МО");

  // The options rebuild the lists; the prefix is written back only when it changes.
  const int notices = session.Form->Edit1Notices;
  SendMessageW(session[L1::CheckBox2], BM_CLICK, 0, 0);
  CHECK(Text(session[L1::Edit2]).starts_with("МОА МОБ "));
  CHECK_EQ(session.Form->Edit1Notices, notices);
  SendMessageW(session[L1::CheckBox1], BM_CLICK, 0, 0);
  CHECK_EQ(Text(edit1), "мо");
  SendMessageW(session[L1::CheckBox1], BM_CLICK, 0, 0);
  CHECK_EQ(Text(edit1), "МО");

  // Text typed into a list box runs nothing; the next cycle replaces it and
  // shows the new list from its start.
  HWND edit2 = session[L1::Edit2];
  const std::string edit3 = Text(session[L1::Edit3]);
  SendMessageW(edit2, EM_SETSEL, 0, -1);
  Type(edit2, std::wstring(400, L'ж'));
  CHECK_EQ(Text(session[L1::Edit3]), edit3);
  CHECK(FirstCharacterX(edit2) < 0);
  SendMessageW(session[L1::CheckBox2], BM_CLICK, 0, 0);
  CHECK(Text(edit2).starts_with("МОА, МОБ"));
  CHECK(FirstCharacterX(edit2) >= 0);
  Empty(edit1);
  CHECK_EQ(Text(edit2), "");
}

struct TBoxSeen {
  std::wstring Text;
  bool Seen = false, StopIcon = false;
  int Buttons = 0;
  std::wstring Button;
};

TEST_CASE(ExceptionBox) {
  const std::pair<const wchar_t*, const char*> texts[] = {
      {L"", ""},           {L"Сбой", "Сбой."}, {L"abc", "abc."}, {L"конец.", "конец."},
      {L"Стоп!", "Стоп!"}, {L"a,", "a,"},      {L"a-", "a-"},    {L"a ", "a "},
      {L"(1)", "(1)"},     {L"a(", "a("},      {L"x/", "x/."},   {L"№", "№."}};
  for (const auto& [message, shown] : texts) CHECK_EQ(Utf8(ExceptionBoxText(message)), shown);

  TSession<TFailingForm1> session;
  TBoxSeen seen;
  std::thread closer([&seen] {
    for (int i = 0; i < 400 && !seen.Seen; ++i, Sleep(50)) {
      HWND box = FindWindowW(L"#32770", L"Ларвикс");
      if (!box) continue;
      seen.Seen = true;
      wchar_t text[256] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 256);
      seen.Text = text;
      HWND ok = nullptr;
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(c, cls, 32);
        if (lstrcmpiW(cls, L"Static") == 0 &&
            (GetWindowLongPtrW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0)) ==
                LoadIconW(nullptr, IDI_HAND))
          seen.StopIcon = true;

        if (lstrcmpiW(cls, L"Button") != 0) continue;
        ++seen.Buttons;
        ok = c;
      }
      if (ok) {
        seen.Button = WindowText(ok);
        PostMessageW(ok, BM_CLICK, 0, 0);
      }
    }
  });
  Type(session[L1::Edit1], L"мо");
  closer.join();
  // The box: stop icon, one OK, the message with its full stop.
  CHECK(seen.Seen);
  CHECK_EQ(Utf8(seen.Text), "Сбой.");
  CHECK(seen.StopIcon);
  CHECK_EQ(seen.Buttons, 1);
  CHECK_EQ(Utf8(seen.Button), "OK");
  // What the handler did before stays done; the rest of it is skipped.
  CHECK_EQ(Text(session[L1::Edit1]), "МО");
  CHECK(Text(session[L1::Edit2]).starts_with("МОА, "));
  CHECK_EQ(Text(session[L1::Edit3]), "");
  // And the program goes on.
  SendMessageW(session[L1::Edit1], WM_CHAR, VK_BACK, 1);
  CHECK_EQ(Text(session[L1::Edit1]), "М");
  CHECK_EQ(Text(session[L1::Edit2]), "");
  CHECK(session.Application.ProcessMessages());
}

RECT ClientPlace(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

RECT WorkArea() {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// How far to the right a text inks when drawn in a font, as a control draws
// its caption, against how wide the font measures it: a control sized by the
// measure, as a frame sizes its caption's gap, shows only that much of it.
struct TDrawnText {
  int Ink = -1;  // the last column with ink, from 0
  int Measured = 0;
};
TDrawnText Drawn(HFONT font, const std::wstring& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  TDrawnText drawn;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  drawn.Measured = size.cx;
  const int width = size.cx + 64, height = size.cy + 8;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // from the top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = drawn.Ink + 1; x < width; ++x)
      if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) drawn.Ink = x;
  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return drawn;
}

// Every caption of a form inks no further than its font measures it (a pixel
// of smoothing aside), and a frame's caption fits inside the frame.
void CheckCaptionsWhole(const TForm& form, std::span<const TControlLayout> layout) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    HWND control = form.Control(static_cast<int>(i));
    const std::wstring text = WindowText(control);
    if (text.empty() || layout[i].Kind == TControlKind::Edit) continue;
    check::TRow row(layout[i].Name);
    const TDrawnText drawn =
        Drawn(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), text);
    CHECK(drawn.Ink >= 0);
    CHECK(drawn.Ink <= drawn.Measured);
    if (layout[i].Kind == TControlKind::GroupBox) {
      RECT frame;
      GetClientRect(control, &frame);
      CHECK(drawn.Measured < frame.right);
    }
  }
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// At the screen's DPI, every place, size and font height is the layout's at
// 96 scaled; where the screen is too narrow for that, the lists and their
// frames narrower and the buttons moved left by as much.
TEST_CASE(Layouts) {
  const int dpi = TestDpi();
  const auto at = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  TSession<TCountingForm1> session;
  HWND main = session.Form->Handle();
  CHECK_EQ(static_cast<int>(WindowDpi(main)), dpi);
  CHECK_EQ(Text(main), "Ларвикс 1.2");
  RECT client;
  GetClientRect(main, &client);
  const int cut = at(932) - client.right;
  CHECK(cut >= 0);
  CHECK_EQ(client.bottom, at(252));
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  // A minimise box, no maximise box, no resizing.
  CHECK((style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME));
  RECT outer;
  GetWindowRect(main, &outer);
  CHECK(Inside(outer, WorkArea()));
  if (cut == 0) {
    // Centred on the screen, frame and all.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    CHECK(std::abs(outer.left + outer.right - width) <= 1);
    CHECK(std::abs(outer.top + outer.bottom - height) <= 1);
  } else {
    // Narrowed only as much as the work area needs.
    CHECK_EQ(outer.right - outer.left, WorkArea().right - WorkArea().left);
  }
  CHECK(GetWindow(main, GW_OWNER) == session.Application.Handle());

  // Every control at its place in the layout (a frame's offset added to what lies
  // in it), in the layout's font; where the window is cut, the lists and their
  // frames narrower and the buttons moved left by as much. A label takes the
  // size of its text.
  const int shrinking[] = {L1::GroupBox1, L1::GroupBox2, L1::GroupBox3, L1::Edit2, L1::Edit3};
  const int moving[] = {L1::Button2, L1::Button3};
  const auto among = [](const auto& controls, int control) {
    return std::find(std::begin(controls), std::end(controls), control) != std::end(controls);
  };
  std::vector<int> whole;  // what stays whole and apart, however narrow the window
  for (std::size_t i = 0; i < L1::Form.Controls.size(); ++i) {
    const TControlLayout& c = L1::Form.Controls[i];
    const int index = static_cast<int>(i);
    check::TRow row(c.Name);
    const bool shrinks = among(shrinking, index), moves = among(moving, index);
    const RECT r = ClientPlace(session[index]);
    CHECK_EQ(r.left, at(c.Place.Left) - (moves ? cut : 0));
    CHECK_EQ(r.top, at(c.Place.Top));
    if (c.Kind != TControlKind::Label) {
      CHECK_EQ(r.right - r.left, at(c.Place.Width) - (shrinks ? cut : 0));
      CHECK_EQ(r.bottom - r.top, at(c.Place.Height));
    }
    CHECK(Inside(r, client));
    if (!shrinks && c.Kind != TControlKind::GroupBox) whole.push_back(index);

    const TFontLayout& designed = L1::Form.Fonts[static_cast<std::size_t>(c.Font)];
    const LOGFONTW font = FontOf(session[index]);
    // The layout's family; under wine the one that stands in for it.
    CHECK_EQ(Utf8(font.lfFaceName), Utf8(DrawnFamily(designed.Family)));
    CHECK_EQ(font.lfHeight, -MulDiv(designed.Points, dpi, 72));
    CHECK_EQ(font.lfWeight, designed.Bold ? FW_BOLD : FW_NORMAL);
  }
  for (const int a : whole)
    for (const int b : whole) {
      RECT ra = ClientPlace(session[a]), rb = ClientPlace(session[b]), both;
      if (a != b) CHECK(!IntersectRect(&both, &ra, &rb));
    }

  CheckCaptionsWhole(*session.Form, L1::Controls);

  // The windows' order: the frames beneath every other control, the outer one lowest.
  std::vector<HWND> stack;
  for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) stack.push_back(c);
  const auto depth = [&](int control) {
    return std::find(stack.begin(), stack.end(), session[control]) - stack.begin();
  };
  CHECK_EQ(stack.size(), std::size(L1::Controls));
  for (std::size_t i = 0; i < std::size(L1::Controls); ++i) {
    if (L1::Controls[i].Kind == TControlKind::GroupBox) continue;
    for (const int frame : {L1::GroupBox1, L1::GroupBox2, L1::GroupBox3})
      CHECK(depth(static_cast<int>(i)) < depth(frame));
  }
  CHECK_EQ(depth(L1::GroupBox1), static_cast<long long>(stack.size()) - 1);

  // Tab goes round the layout's tab order from Edit1, the first control in it.
  const std::span<const int> tabs = L1::Form.TabOrder;
  CHECK(!tabs.empty() && tabs[0] == L1::Edit1);
  HWND focus = session[L1::Edit1];
  for (std::size_t i = 1; i <= tabs.size(); ++i) {
    const int next = tabs[i % tabs.size()];
    check::TRow row(std::string("Tab to ") + L1::Controls[static_cast<std::size_t>(next)].Name);
    focus = GetNextDlgTabItem(main, focus, FALSE);
    CHECK(focus == session[next]);
  }
  CHECK_EQ(SendMessageW(session[L1::Edit1], EM_GETLIMITTEXT, 0, 0), 2);
  for (const int box : {L1::Edit1, L1::Edit2, L1::Edit3}) CHECK_EQ(Text(session[box]), "");
  CHECK_EQ(session.Form->DeepestCycle(), 0);
  for (const int option : CheckBoxes()) CHECK(!Checked(session[option]));

  // The About window: not made at start; at its designed place (inside the
  // work area), hidden and shown again as the same window.
  CHECK(Form2 == nullptr);
  SendMessageW(session[L1::Button2], BM_CLICK, 0, 0);
  CHECK(Form2 != nullptr);
  if (!Form2) return;
  TForm2& about = *Form2;
  HWND window = about.Handle();
  CHECK(IsWindowVisible(window));
  CHECK_EQ(Text(window), "О программе...");
  GetClientRect(window, &client);
  CHECK_EQ(client.right, at(442));
  CHECK_EQ(client.bottom, at(327));
  GetWindowRect(window, &outer);
  const RECT work = WorkArea();
  CHECK_EQ(outer.left, std::min<LONG>(at(400), work.right - (outer.right - outer.left)));
  CHECK_EQ(outer.top, std::min<LONG>(at(295), work.bottom - (outer.bottom - outer.top)));
  const LONG_PTR aboutStyle = GetWindowLongPtrW(window, GWL_STYLE);
  // A dialog's border, with the close box only.
  CHECK(!(aboutStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)));
  CHECK(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  CHECK_EQ(Text(about.Control(L2::Label2)), AboutSettings::CreditLine);
  CHECK_EQ(Text(about.Control(L2::RxLabel1)), AboutSettings::PageUrl);
  CHECK_EQ(Text(about.Control(L2::RxLabel7)), AboutSettings::SiteName);
  const RECT image = ClientPlace(about.Control(L2::Image1));
  CHECK(GetParent(about.Control(L2::Image1)) == about.Control(L2::Panel1));
  CHECK(image.left == at(6) && image.top == at(6));
  CHECK(image.right - image.left == at(121) && image.bottom - image.top == at(59));
  CheckCaptionsWhole(about, L2::Controls);
  // Closing hides it; it comes back where it was, the same window.
  SetWindowPos(window, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  CHECK(!IsWindowVisible(window) && IsWindow(window));
  SendMessageW(session[L1::Button2], BM_CLICK, 0, 0);
  GetWindowRect(window, &outer);
  CHECK(IsWindowVisible(window) && Form2 == &about && outer.left == 300 && outer.top == 200);
  // Закрыть hides it; the program goes on.
  SendMessageW(about.Control(L2::Button1), BM_CLICK, 0, 0);
  CHECK(!IsWindowVisible(window));
  CHECK(session.Application.ProcessMessages());
}

TEST_CASE(Commands) {
  {
    // The minimise box minimises the program: its window goes to the task bar and
    // the forms with it; restored from there, they come back.
    TSession<TCountingForm1> session;
    TForm2& about = session.About();
    SendMessageW(session.Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    CHECK(IsIconic(session.Application.Handle()));
    CHECK(!IsWindowVisible(session.Form->Handle()) && !IsWindowVisible(about.Handle()));
    SendMessageW(session.Application.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    CHECK(!IsIconic(session.Application.Handle()));
    CHECK(IsWindowVisible(session.Form->Handle()) && IsWindowVisible(about.Handle()));
  }
  {
    // Exit ends the loop.
    TSession<TCountingForm1> session;
    SendMessageW(session[L1::Button3], BM_CLICK, 0, 0);
    CHECK(!session.Application.ProcessMessages());
  }
  {
    // The close box ends it too, the main window ended, not hidden.
    TSession<TCountingForm1> session;
    SendMessageW(session.Form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(!session.Application.ProcessMessages());
    CHECK(IsWindowVisible(session.Form->Handle()));
  }
}

}  // namespace
