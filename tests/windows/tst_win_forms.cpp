// The Win32 forms in the process, under wine: what the keys of the end-to-end
// test cannot read. The update cycle through the real edit controls (its
// nesting, the write rule, the caret), paste, lists shown from their start,
// the exception box, the layouts' places, fonts and tab order, and the commands.
//   tst_win_forms FINAL-STATES.tsv [DPI]     (DPI: what the layouts are checked at, 96 unless told)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "resources/AboutSettings.h"
#include "tests/support/FinalStateTable.h"
#include "win/Application.h"
#include "win/Dpi.h"
#include "win/FormLayouts.h"
#include "win/Text.h"
#include "win/Unit1.h"
#include "win/Unit2.h"

namespace {

namespace L1 = TForm1Layout;
namespace L2 = TForm2Layout;

int Failures = 0;

std::string Utf8(const std::wstring& text) {
  std::string out(
      static_cast<std::size_t>(WideCharToMultiByte(
          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                      static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++Failures;
  std::printf("FAIL: %s\n", what.c_str());
}
void Equal(const std::wstring& got, const std::wstring& want, const std::string& what) {
  Check(got == want, what + ": got '" + Utf8(got) + "', expected '" + Utf8(want) + "'");
}
void Equal(long long got, long long want, const std::string& what) {
  Check(got == want, what + ": got " + std::to_string(got) + ", expected " + std::to_string(want));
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

template <class TF>
struct TSession {
  TApplication Application{GetModuleHandleW(nullptr)};
  TF* Form = nullptr;
  TForm2* About = nullptr;
  TSession() {
    Application.SetTitle(L"Ларвикс");
    Application.CreateForm(Form);
    Application.CreateForm(About);
    ShowWindow(Application.Handle(), SW_SHOWNA);
    ShowWindow(Form->Handle(), SW_SHOWNORMAL);
    Application.ProcessMessages();
  }
  HWND operator[](int index) const { return Form->Control(index); }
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

struct TFinalState {
  std::wstring Name, Typed, Edit1, Start2, End2, Start3, End3;
  bool Lowercase, NoCommas;
  long long Length2, Length3;
};

// The shared table, its texts as the W functions take them.
std::vector<TFinalState> WideFinalStates(const char* path) {
  std::vector<TFinalState> states;
  for (const TFinalStateRow& r : ReadFinalStates(path))
    states.push_back({WideFromUtf8(r.Name), WideFromUtf8(r.Typed), WideFromUtf8(r.Edit1),
                      WideFromUtf8(r.Edit2Start), WideFromUtf8(r.Edit2End),
                      WideFromUtf8(r.Edit3Start), WideFromUtf8(r.Edit3End), r.Lowercase, r.NoCommas,
                      r.Edit2Length, r.Edit3Length});
  return states;
}

void CheckList(const std::wstring& list, const std::wstring& start, const std::wstring& end,
               long long length, const std::string& what) {
  Check(list.starts_with(start) && list.ends_with(end),
        what + ": '" + Utf8(list) + "' is not '" + Utf8(start) + " ... " + Utf8(end) + "'");
  Equal(static_cast<long long>(list.size()), length, what + " length");
}

void FinalStatesThroughTheBoxes(const std::vector<TFinalState>& states) {
  Check(!states.empty(), "no final states read");
  for (const TFinalState& s : states) {
    TSession<TCountingForm1> session;
    const std::string name = Utf8(s.Name);
    if (s.Lowercase) SendMessageW(session[L1::CheckBox1], BM_CLICK, 0, 0);
    if (s.NoCommas) SendMessageW(session[L1::CheckBox2], BM_CLICK, 0, 0);
    const int before = session.Form->Edit1Notices;
    Type(session[L1::Edit1], s.Typed);
    Equal(WindowText(session[L1::Edit1]), s.Edit1, name + ": Edit1");
    CheckList(WindowText(session[L1::Edit2]), s.Start2, s.End2, s.Length2, name + ": Edit2");
    CheckList(WindowText(session[L1::Edit3]), s.Start3, s.End3, s.Length3, name + ": Edit3");
    // A changed prefix nests one cycle; one written back unchanged is not written.
    const bool changed = s.Edit1 != s.Typed;
    Equal(session.Form->DeepestCycle(), changed ? 2 : 1, name + ": deepest cycle");
    if (!changed)
      Equal(session.Form->Edit1Notices - before, 2, name + ": Edit1's notices, two typed");
    const auto end = static_cast<long long>(s.Edit1.size());
    Check(Selection(session[L1::Edit1]) == std::pair{end, end},
          name + ": caret not after the prefix");
  }
}

void PasteAndTyping() {
  TSession<TCountingForm1> session;
  HWND edit1 = session[L1::Edit1];
  SetClipboard(L"м\r\nо");
  SendMessageW(edit1, WM_PASTE, 0, 0);
  Equal(WindowText(edit1), L"м", "a paste of two lines keeps the first");
  Equal(WindowText(session[L1::Edit2]), L"", "one character: no list");
  Empty(edit1);
  SetClipboard(L"москва");
  SendMessageW(edit1, WM_PASTE, 0, 0);
  Equal(WindowText(edit1), L"МО", "a long paste keeps two characters, normalised");
  Type(edit1, L"а");
  Equal(WindowText(edit1), L"МО", "a third character typed");

  // The options rebuild the lists; the prefix is written back only when it changes.
  const int notices = session.Form->Edit1Notices;
  SendMessageW(session[L1::CheckBox2], BM_CLICK, 0, 0);
  Check(WindowText(session[L1::Edit2]).starts_with(L"МОА МОБ "), "no commas");
  Equal(session.Form->Edit1Notices, notices, "Edit1 written by a no-commas click");
  SendMessageW(session[L1::CheckBox1], BM_CLICK, 0, 0);
  Equal(WindowText(edit1), L"мо", "lowercase on");
  SendMessageW(session[L1::CheckBox1], BM_CLICK, 0, 0);
  Equal(WindowText(edit1), L"МО", "lowercase off");

  // Text typed into a list box runs nothing; the next cycle replaces it and
  // shows the new list from its start.
  HWND edit2 = session[L1::Edit2];
  const std::wstring edit3 = WindowText(session[L1::Edit3]);
  SendMessageW(edit2, EM_SETSEL, 0, -1);
  Type(edit2, std::wstring(400, L'ж'));
  Equal(WindowText(session[L1::Edit3]), edit3, "Edit3 after typing into Edit2");
  Check(static_cast<short>(LOWORD(SendMessageW(edit2, EM_POSFROMCHAR, 0, 0))) < 0,
        "400 typed letters do not scroll Edit2");
  SendMessageW(session[L1::CheckBox2], BM_CLICK, 0, 0);
  Check(WindowText(edit2).starts_with(L"МОА, МОБ"), "the cycle replaces what was typed");
  Check(static_cast<short>(LOWORD(SendMessageW(edit2, EM_POSFROMCHAR, 0, 0))) >= 0,
        "a new list is not shown from its start");
  Empty(edit1);
  Equal(WindowText(edit2), L"", "Edit2 after emptying Edit1");
}

struct TBoxSeen {
  std::wstring Text;
  bool Seen = false, StopIcon = false;
  int Buttons = 0;
  std::wstring Button;
};

void ExceptionBox() {
  const std::pair<const wchar_t*, const wchar_t*> texts[] = {
      {L"", L""},           {L"Сбой", L"Сбой."}, {L"abc", L"abc."}, {L"конец.", L"конец."},
      {L"Стоп!", L"Стоп!"}, {L"a,", L"a,"},      {L"a-", L"a-"},    {L"a ", L"a "},
      {L"(1)", L"(1)"},     {L"a(", L"a("},      {L"x/", L"x/."},   {L"№", L"№."}};
  for (const auto& [message, shown] : texts)
    Equal(ExceptionBoxText(message), shown, "exception box text of '" + Utf8(message) + "'");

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
  Check(seen.Seen, "no exception box");
  Equal(seen.Text, L"Сбой.", "exception box text");
  Check(seen.StopIcon, "the exception box has no stop icon");
  Equal(seen.Buttons, 1, "exception box buttons");
  Equal(seen.Button, L"OK", "exception box button");
  // What the handler did before stays done; the rest of it is skipped.
  Equal(WindowText(session[L1::Edit1]), L"МО", "Edit1 after the exception");
  Check(WindowText(session[L1::Edit2]).starts_with(L"МОА, "), "Edit2 after the exception");
  Equal(WindowText(session[L1::Edit3]), L"", "Edit3 after the exception");
  // And the program goes on.
  SendMessageW(session[L1::Edit1], WM_CHAR, VK_BACK, 1);
  Equal(WindowText(session[L1::Edit1]), L"М", "Edit1 after Backspace");
  Equal(WindowText(session[L1::Edit2]), L"", "Edit2 after Backspace");
  Check(session.Application.ProcessMessages(), "the loop ended after an exception");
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

// At `dpi`, every place, size and font height is the layout's at 96 scaled.
void Layouts(int dpi) {
  const auto at = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  TSession<TCountingForm1> session;
  HWND main = session.Form->Handle();
  Equal(static_cast<long long>(WindowDpi(main)), dpi, "the main window's DPI");
  Equal(WindowText(main), L"Ларвикс 1.2", "main window caption");
  RECT client;
  GetClientRect(main, &client);
  Equal(client.right, at(932), "main client width");
  Equal(client.bottom, at(252), "main client height");
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  Check((style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
        "main window border: a minimise box, no maximise box, no resizing");
  RECT outer;
  GetWindowRect(main, &outer);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  Check(std::abs(outer.left + outer.right - width) <= 1 &&
            std::abs(outer.top + outer.bottom - height) <= 1,
        "main window not centred on the screen");
  Equal(GetWindow(main, GW_OWNER) == session.Application.Handle(), 1,
        "the application's window owns the main form");

  // The places of the layout, GroupBox1's offset (2, 1) added to what lies in it.
  const struct {
    int Control, Left, Top, Width, Height;
  } places[] = {{L1::GroupBox1, 2, 1, 928, 250},   {L1::GroupBox3, 14, 51, 909, 50},
                {L1::GroupBox2, 14, 135, 911, 50}, {L1::Edit1, 234, 19, 57, 28},
                {L1::Edit2, 18, 69, 900, 22},      {L1::Button2, 594, 219, 143, 25},
                {L1::Button3, 742, 219, 143, 25},  {L1::CheckBox1, 14, 105, 381, 17},
                {L1::Edit3, 18, 153, 900, 21},     {L1::CheckBox2, 472, 105, 135, 17}};
  for (const auto& p : places) {
    const RECT r = ClientPlace(session[p.Control]);
    const std::string name = L1::Controls[static_cast<std::size_t>(p.Control)].Name;
    Check(r.left == at(p.Left) && r.top == at(p.Top) && r.right - r.left == at(p.Width) &&
              r.bottom - r.top == at(p.Height),
          name + " is not at its place");
  }
  const RECT label = ClientPlace(session[L1::Label1]);
  Check(label.left == at(12) && label.top == at(21), "Label1 is not at its place");

  const struct {
    int Control;
    const wchar_t* Face;
    int Points;  // 12 points are 16 pixels at 96 dots per inch, 8 points 11
    LONG Weight;
  } fonts[] = {{L1::Edit1, L"MS Sans Serif", 12, FW_BOLD},
               {L1::Edit2, L"Times New Roman", 8, FW_NORMAL},
               {L1::Edit3, L"MS Sans Serif", 8, FW_NORMAL},
               {L1::Button2, L"MS Sans Serif", 12, FW_BOLD},
               {L1::GroupBox3, L"MS Sans Serif", 8, FW_NORMAL}};
  for (const auto& f : fonts) {
    const LOGFONTW font = FontOf(session[f.Control]);
    const std::string name = L1::Controls[static_cast<std::size_t>(f.Control)].Name;
    Equal(font.lfFaceName, f.Face, name + " font");
    Equal(font.lfHeight, -MulDiv(f.Points, dpi, 72), name + " font height");
    Equal(font.lfWeight, f.Weight, name + " font weight");
  }

  const int tabs[] = {L1::Edit2, L1::Button2,   L1::Button3, L1::CheckBox1,
                      L1::Edit3, L1::CheckBox2, L1::Edit1};
  HWND focus = session[L1::Edit1];
  for (const int next : tabs) {
    focus = GetNextDlgTabItem(main, focus, FALSE);
    Check(focus == session[next],
          std::string("Tab does not reach ") + L1::Controls[static_cast<std::size_t>(next)].Name);
  }
  Equal(SendMessageW(session[L1::Edit1], EM_GETLIMITTEXT, 0, 0), 2, "Edit1's limit");
  for (const int box : {L1::Edit1, L1::Edit2, L1::Edit3})
    Equal(WindowText(session[box]), L"", "a box at start");
  Equal(session.Form->DeepestCycle(), 0, "cycles run by start-up");
  for (const int option : {L1::CheckBox1, L1::CheckBox2})
    Equal(SendMessageW(session[option], BM_GETCHECK, 0, 0), BST_UNCHECKED, "an option at start");

  // The About window: hidden from creation, at its designed place, hidden and
  // shown again as the same window.
  HWND about = session.About->Handle();
  Check(!IsWindowVisible(about), "the About window shows at start");
  Check(!session.About->Control(L2::Button1), "the About window's controls built at start");
  Equal(WindowText(about), L"О программе...", "About caption");
  GetClientRect(about, &client);
  Equal(client.right, at(442), "About client width");
  Equal(client.bottom, at(327), "About client height");
  GetWindowRect(about, &outer);
  Equal(outer.left, at(400), "About left");
  Equal(outer.top, at(295), "About top");
  const LONG_PTR aboutStyle = GetWindowLongPtrW(about, GWL_STYLE);
  Check(!(aboutStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) &&
            (GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME),
        "About border: a dialog's, with the close box only");
  SendMessageW(session[L1::Button2], BM_CLICK, 0, 0);
  Check(!IsWindowVisible(about), "About shown before its command was connected");
  session.Form->OnAbout = [&session] { session.About->ShowInFront(); };
  SendMessageW(session[L1::Button2], BM_CLICK, 0, 0);
  Check(IsWindowVisible(about), "the About button does not show the About window");
  Equal(WindowText(session.About->Control(L2::Label2)), WideFromUtf8(AboutSettings::CreditLine),
        "the credit line");
  Equal(WindowText(session.About->Control(L2::RxLabel1)), WideFromUtf8(AboutSettings::PageUrl),
        "the program page's link");
  Equal(WindowText(session.About->Control(L2::RxLabel7)), WideFromUtf8(AboutSettings::SiteName),
        "the site's link");
  const RECT image = ClientPlace(session.About->Control(L2::Image1));
  Check(GetParent(session.About->Control(L2::Image1)) == session.About->Control(L2::Panel1) &&
            image.left == at(6) && image.top == at(6) && image.right - image.left == at(121) &&
            image.bottom - image.top == at(59),
        "Image1 is not at its place in Panel1");
  SetWindowPos(about, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
  Check(!IsWindowVisible(about) && IsWindow(about), "closing the About window does not hide it");
  SendMessageW(session[L1::Button2], BM_CLICK, 0, 0);
  GetWindowRect(about, &outer);
  Check(IsWindowVisible(about) && session.About->Handle() == about && outer.left == 300 &&
            outer.top == 200,
        "the About window does not come back where it was");
  SendMessageW(session.About->Control(L2::Button1), BM_CLICK, 0, 0);
  Check(!IsWindowVisible(about), "Закрыть does not hide the About window");
  Check(session.Application.ProcessMessages(), "hiding the About window ended the loop");
}

void Commands() {
  {
    // The minimise box minimises the program: its window goes to the task bar and
    // the forms with it; restored from there, they come back.
    TSession<TCountingForm1> session;
    session.About->ShowInFront();
    SendMessageW(session.Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Check(IsIconic(session.Application.Handle()), "the program is not minimised");
    Check(!IsWindowVisible(session.Form->Handle()) && !IsWindowVisible(session.About->Handle()),
          "the forms stay on the screen with the program minimised");
    SendMessageW(session.Application.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Check(!IsIconic(session.Application.Handle()), "the program is not restored");
    Check(IsWindowVisible(session.Form->Handle()) && IsWindowVisible(session.About->Handle()),
          "the forms do not come back with the program");
  }
  {
    TSession<TCountingForm1> session;
    session.Form->OnExit = [&session] { session.Application.Terminate(); };
    SendMessageW(session[L1::Button3], BM_CLICK, 0, 0);
    Check(!session.Application.ProcessMessages(), "Exit does not end the loop");
  }
  {
    TSession<TCountingForm1> session;
    session.Form->OnExit = [&session] { session.Application.Terminate(); };
    SendMessageW(session.Form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(!session.Application.ProcessMessages(), "closing the main window does not end the loop");
    Check(IsWindowVisible(session.Form->Handle()), "the main window is hidden, not ended");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::printf("usage: tst_win_forms FINAL-STATES.tsv [DPI]\n");
    return 2;
  }
  // At a DPI of its own (at_dpi.sh sets wine's), the layouts alone.
  const int dpi = argc == 3 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 96;
  if (dpi < 96) {
    std::printf("no DPI in '%s'\n", argv[2]);
    return 2;
  }

  std::vector<std::pair<const char*, std::function<void()>>> tests = {
      {"Layouts", [dpi] { Layouts(dpi); }}};
  if (dpi == 96)
    tests.insert(tests.begin(), {{"FinalStatesThroughTheBoxes",
                                  [&] { FinalStatesThroughTheBoxes(WideFinalStates(argv[1])); }},
                                 {"PasteAndTyping", PasteAndTyping},
                                 {"ExceptionBox", ExceptionBox},
                                 {"Commands", Commands}});
  for (const auto& [name, test] : tests) {
    const int before = Failures;
    test();
    std::printf("%s %s\n", Failures == before ? "PASS" : "FAIL", name);
  }
  std::printf("%d failures\n", Failures);
  return Failures ? 1 : 0;
}
