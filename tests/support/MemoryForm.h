// A main window held in memory: the five controls the update cycle uses,
// with the edit boxes' write rule, for fast tests and benchmarks.
#pragma once

#include <string>

#include "core/SeriesForm.h"

class TMemoryForm : public TSeriesForm {
 public:
  std::string Edit1;
  std::string Edit2;
  std::string Edit3;
  bool CheckBox1 = false;
  bool CheckBox2 = false;

  // The user's side: a new text of Edit1 raises its change event, as a
  // keystroke or paste does; a click flips a check box and raises its click.
  void TypeEdit1(const std::string& text) { WritePair(text); }
  void ClickCheckBox1() {
    CheckBox1 = !CheckBox1;
    CheckBox1Click();
  }
  void ClickCheckBox2() {
    CheckBox2 = !CheckBox2;
    CheckBox2Click();
  }

  int Edit1Changes = 0;  // change events Edit1 has raised

 protected:
  std::string PairText() const override { return Edit1; }
  void WritePair(const std::string& text) override;
  void WriteStateList(const std::string& text) override { Edit2 = text; }
  void WritePrivateList(const std::string& text) override { Edit3 = text; }
  bool LowercaseChecked() const override { return CheckBox1; }
  bool NoCommasChecked() const override { return CheckBox2; }
};
