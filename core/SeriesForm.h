// The update cycle of the main window, written once over what it reads and
// writes, so that the real window and an in-memory one run the same code.
#pragma once

#include <string>

class TSeriesForm {
 public:
  virtual ~TSeriesForm() = default;

  void UpdateSeriesLists();

  // The three events that run the cycle; each runs it once.
  void Edit1Change() { UpdateSeriesLists(); }
  void CheckBox1Click() { UpdateSeriesLists(); }
  void CheckBox2Click() { UpdateSeriesLists(); }

  // How deep cycles have nested so far: 1 for a plain cycle, 2 when a
  // write-back raised a nested one. Read by tests; the cycle ignores it.
  int DeepestCycle() const { return DeepestCycle_; }

 protected:
  // What the cycle reads and writes, by role; each form gives its controls:
  // the pair box (Edit1), the state list (Edit2), the private list (Edit3)
  // and the two options (CheckBox1, CheckBox2). Texts are Windows-1251 bytes.
  // A write compares byte for byte: equal text changes nothing and raises
  // nothing; a different text replaces the old one and raises the box's
  // change event before the write returns.
  virtual std::string PairText() const = 0;
  virtual void WritePair(const std::string& text) = 0;
  virtual void WriteStateList(const std::string& text) = 0;
  virtual void WritePrivateList(const std::string& text) = 0;
  virtual bool LowercaseChecked() const = 0;
  virtual bool NoCommasChecked() const = 0;

 private:
  int CycleDepth_ = 0;
  int DeepestCycle_ = 0;
};
