// libFuzzer target for the window's cycle: the main window held in memory, its
// edit box as the real one behaves (a caret, at most two characters, a paste cut
// to fit, the cycle's write-back moving the caret to the end), driven by arbitrary
// keys, pastes and option toggles; after every action the soak test's checks.
// Build with the "fuzz" preset; run build/fuzz/fuzz_window_cycle.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Windows1251.h"
#include "tests/support/FormChecks.h"
#include "tests/support/MemoryForm.h"

namespace {

constexpr std::size_t MaxLength = 2;  // Edit1's, as its layout sets it

class TEditBox {
 public:
  explicit TEditBox(TMemoryForm& form) : Form_(form) {}

  void Insert(std::string_view text) {
    Sync();
    const std::string& now = Form_.Edit1;
    const std::size_t room = MaxLength > now.size() ? MaxLength - now.size() : 0;
    text = text.substr(0, room);
    if (text.empty()) return;
    Change(now.substr(0, Caret_) + std::string(text) + now.substr(Caret_), Caret_ + text.size());
  }
  void Backspace() {
    Sync();
    if (Caret_ > 0)
      Change(Form_.Edit1.substr(0, Caret_ - 1) + Form_.Edit1.substr(Caret_), Caret_ - 1);
  }
  void Delete() {
    Sync();
    if (Caret_ < Form_.Edit1.size())
      Change(Form_.Edit1.substr(0, Caret_) + Form_.Edit1.substr(Caret_ + 1), Caret_);
  }
  void SelectAllAndDelete() { Change("", 0); }
  void Left() {
    Sync();
    Caret_ -= Caret_ > 0 ? 1 : 0;
  }
  void Right() {
    Sync();
    Caret_ += Caret_ < Form_.Edit1.size() ? 1 : 0;
  }
  void Home() {
    Sync();
    Caret_ = 0;
  }

 private:
  // The user's text raises the change event; a cycle that writes back another
  // text leaves the caret at its end, as a programmatic setText does.
  void Change(const std::string& text, std::size_t caret) {
    Form_.TypeEdit1(text);
    Caret_ = Form_.Edit1 == text ? caret : Form_.Edit1.size();
    Known_ = Form_.Edit1;
  }
  // A toggle's cycle may have written Edit1 since the box last looked.
  void Sync() {
    if (Form_.Edit1 != Known_) Caret_ = Form_.Edit1.size();
    Known_ = Form_.Edit1;
  }

  TMemoryForm& Form_;
  std::size_t Caret_ = 0;
  std::string Known_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryForm form;
  TEditBox edit(form);
  std::size_t i = 0;
  const auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    switch (next() % 10) {
      case 0:
      case 1: {  // a key with its character: any byte of the code page
        const char c = static_cast<char>(next());
        edit.Insert(std::string_view(&c, 1));
        break;
      }
      case 2: {  // a paste of UTF-8 text, unmapped characters as '?', cut at a bad byte
        const std::size_t length = next();
        const std::size_t taken = length < size - i ? length : size - i;
        const std::string_view text(reinterpret_cast<const char*>(data + i), taken);
        i += taken;
        edit.Insert(Cp1251FromUtf8(text).Bytes);
        break;
      }
      case 3:
        edit.Backspace();
        break;
      case 4:
        edit.Delete();
        break;
      case 5:
        edit.SelectAllAndDelete();
        break;
      case 6:
        if (next() & 1)
          edit.Home();
        else
          edit.Left();
        break;
      case 7:
        edit.Right();
        break;
      case 8:
        form.ClickCheckBox1();
        break;
      default:
        form.ClickCheckBox2();
        break;
    }
    const std::string broken = BrokenFormState(
        {form.Edit1, form.Edit2, form.Edit3, form.CheckBox1, form.CheckBox2, form.DeepestCycle()});
    if (!broken.empty()) {
      std::fprintf(stderr, "fuzz_window_cycle: after byte %zu: %s\n", i, broken.c_str());
      std::abort();
    }
  }
  return 0;
}
