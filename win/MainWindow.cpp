#include "win/MainWindow.h"

#include "win/FormLayouts.h"
#include "win/Text.h"

namespace L = TForm1Layout;

TForm1* Form1 = nullptr;

namespace {

// On a screen too narrow for the window at its scale, the lists and their
// frames give way and the buttons keep to the right edge.
constexpr TNarrowed Narrowing[] = {
    {L::GroupBox1, TNarrowing::Shrinks}, {L::GroupBox2, TNarrowing::Shrinks},
    {L::GroupBox3, TNarrowing::Shrinks}, {L::Edit2, TNarrowing::Shrinks},
    {L::Edit3, TNarrowing::Shrinks},     {L::Button2, TNarrowing::Moves},
    {L::Button3, TNarrowing::Moves}};

}  // namespace

TForm1::TForm1(IFormHost& host) : TForm(host) {
  // A single fixed border, the window menu and a minimise box: no maximise.
  Create(L::Form, L"TForm1", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
         LoadIconW(host.Instance(), L"MAINICON"), true, {0, 0}, Narrowing);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

// The handlers the layout binds; a box's notice of the text being written into it
// is none of them, since the write raises the change itself.
void TForm1::Command(int index, int code) {
  if (code == EN_CHANGE && Control(index) == Writing_) return;
  L::Dispatch(*this, index, code);
}

// Closing the main window ends the program; it is never merely hidden.
void TForm1::Close() { Button3Click(); }

std::string TForm1::PairText() const { return Cp1251FromWide(WindowText(Control(L::Edit1))); }
bool TForm1::LowercaseChecked() const {
  return SendMessageW(Control(L::CheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool TForm1::NoCommasChecked() const {
  return SendMessageW(Control(L::CheckBox2), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Compared as the cycle sees the text, so that a character with no
// Windows-1251 byte is not replaced by '?' when the prefix comes back as it
// was. An edit box notifies a change of its own for every text it is given,
// equal or not, so the write raises the change itself, once, and only for a
// different text. A box given a new text shows it from its start.
bool TForm1::Write(int box, const std::string& text) {
  HWND window = Control(box);
  if (Cp1251FromWide(WindowText(window)) == text) return false;
  Writing_ = window;
  SetWindowTextW(window, WideFromCp1251(text).c_str());
  Writing_ = nullptr;
  return true;
}

void TForm1::WritePair(const std::string& text) {
  if (!Write(L::Edit1, text)) return;
  // The caret after the prefix, where typing left it.
  const auto end = static_cast<WPARAM>(text.size());
  SendMessageW(Control(L::Edit1), EM_SETSEL, end, static_cast<LPARAM>(end));
  Edit1Change();
}

void TForm1::WriteStateList(const std::string& text) { Write(L::Edit2, text); }
void TForm1::WritePrivateList(const std::string& text) { Write(L::Edit3, text); }
