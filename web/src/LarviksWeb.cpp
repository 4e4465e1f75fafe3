// The series core for the web page: the update cycle over a prefix box held
// in memory as UTF-16, the text a browser hands over.
#include "web/src/LarviksWeb.h"

#include <string>

#include "core/Checks.h"
#include "core/Series.h"
#include "core/SeriesForm.h"
#include "core/Windows1251.h"

namespace {

// A box holds what the user typed; the logic sees its Windows-1251 bytes,
// with '?' for a character the code page lacks.
class TWebForm : public TSeriesForm {
 public:
  std::u16string Edit1, Edit2, Edit3;
  bool CheckBox1 = false;
  bool CheckBox2 = false;

 protected:
  std::string PairText() const override { return Cp1251FromUtf16(Edit1); }
  void WritePair(const std::string& text) override {
    if (Write(Edit1, text)) Edit1Change();
  }
  void WriteStateList(const std::string& text) override { Write(Edit2, text); }
  void WritePrivateList(const std::string& text) override { Write(Edit3, text); }
  bool LowercaseChecked() const override { return CheckBox1; }
  bool NoCommasChecked() const override { return CheckBox2; }

 private:
  // Compared as the logic sees the text, so a character with no byte is not
  // replaced by '?' when the prefix comes back unchanged.
  static bool Write(std::u16string& box, const std::string& text) {
    if (Cp1251FromUtf16(box) == text) return false;
    box = Cp1251ToUtf16(text);
    return true;
  }
};

// Each byte of the logic's text comes from one or two UTF-16 units, so a text
// of more than four units never holds exactly two characters.
constexpr std::size_t InputCapacity = 8;

char16_t Input[InputCapacity];
TWebForm Form;

const std::u16string& Box(int which) {
  return which == 1 ? Form.Edit1 : which == 2 ? Form.Edit2 : Form.Edit3;
}

}  // namespace

extern "C" {

char16_t* LarviksInput() { return Input; }
std::size_t LarviksInputCapacity() { return InputCapacity; }

int LarviksUpdate(std::size_t length, int lowercase, int noCommas) {
  const std::size_t given = length < InputCapacity ? length : InputCapacity;
  Form.Edit1.assign(Input, given);
  Form.Edit2.clear();
  Form.Edit3.clear();
  Form.CheckBox1 = lowercase != 0;
  Form.CheckBox2 = noCommas != 0;
  const std::u16string typed = Form.Edit1;
  Form.Edit1Change();
  return Form.Edit1 != typed ? 1 : 0;
}

const char16_t* LarviksText(int which) { return Box(which).data(); }

std::size_t LarviksStateCount() { return StateSeriesCount; }
std::size_t LarviksPrivateCount() { return PrivateSeriesCount; }

char16_t LarviksLookAlike(char16_t latin) {
  // Every look-alike is a letter of the Basic Multilingual Plane.
  return static_cast<char16_t>(CyrillicLookAlike(latin));
}
std::size_t LarviksTextLength(int which) { return Box(which).size(); }

}  // extern "C"
