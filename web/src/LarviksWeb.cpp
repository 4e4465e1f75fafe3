// The series core for the web page: the update cycle over a prefix box held
// in memory as UTF-16, the text a browser hands over.
#include "web/src/LarviksWeb.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

// The options by the names the page's element gives them: bit i of
// LarviksUpdate's `options` is the i-th.
struct TOption {
  std::u16string_view Name;
  bool TWebForm::*Checked;
};
constexpr std::array<TOption, 2> Options{
    {{u"lowercase", &TWebForm::CheckBox1}, {u"noCommas", &TWebForm::CheckBox2}}};

std::u16string OptionNames() {
  std::u16string names;
  for (const TOption& option : Options)
    names.append(names.empty() ? u"" : u" ").append(option.Name);
  return names;
}

// Each byte of the logic's text comes from one or two UTF-16 units, so a text
// of more than four units never holds exactly two characters.
constexpr std::size_t InputCapacity = 8;

char16_t Input[InputCapacity];
TWebForm Form;
const std::u16string Names = OptionNames();
std::u16string Entries;
std::array<std::uint32_t, StateSeriesCount + PrivateSeriesCount> EntryEnds;
std::size_t EntryCount = 0;

void AddEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    Entries += Cp1251ToUtf16(entry);
    EntryEnds.at(EntryCount++) = static_cast<std::uint32_t>(Entries.size());
  }
}

const std::u16string& Text(int which) {
  switch (which) {
    case 0:
      return Names;
    case 1:
      return Form.Edit1;
    case 2:
      return Form.Edit2;
    case 3:
      return Form.Edit3;
    default:
      return Entries;
  }
}

}  // namespace

extern "C" {

char16_t* LarviksInput() { return Input; }
std::size_t LarviksInputCapacity() { return InputCapacity; }

int LarviksUpdate(std::size_t length, unsigned options) {
  const std::size_t given = length < InputCapacity ? length : InputCapacity;
  Form.Edit1.assign(Input, given);
  Form.Edit2.clear();
  Form.Edit3.clear();
  for (std::size_t i = 0; i < Options.size(); ++i)
    Form.*Options[i].Checked = ((options >> i) & 1U) != 0;
  const std::u16string typed = Form.Edit1;
  Form.Edit1Change();

  // The entries of the lists the cycle wrote, from the prefix they were built from.
  Entries.clear();
  EntryCount = 0;
  if (!Form.Edit2.empty()) {
    const std::string prefix = Cp1251FromUtf16(Form.Edit1);
    AddEntries(StateSeriesEntries(prefix, Form.CheckBox1));
    AddEntries(PrivateSeriesEntries(prefix, Form.CheckBox1));
  }
  return Form.Edit1 != typed ? 1 : 0;
}

const char16_t* LarviksText(int which) { return Text(which).data(); }
std::size_t LarviksTextLength(int which) { return Text(which).size(); }

const std::uint32_t* LarviksEntryEnds() { return EntryEnds.data(); }
std::size_t LarviksEntryCount() { return EntryCount; }

std::size_t LarviksStateCount() { return StateSeriesCount; }

char16_t LarviksLookAlike(char16_t latin) {
  // Every look-alike is a letter of the Basic Multilingual Plane.
  return static_cast<char16_t>(CyrillicLookAlike(latin));
}

}  // extern "C"
