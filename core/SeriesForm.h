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
  // Texts are Windows-1251 bytes. A write compares byte for byte: equal text
  // changes nothing and raises nothing; a different text replaces the old one
  // and raises the box's change event before the write returns.
  virtual std::string Edit1Text() const = 0;
  virtual void WriteEdit1(const std::string& text) = 0;
  virtual void WriteEdit2(const std::string& text) = 0;
  virtual void WriteEdit3(const std::string& text) = 0;
  virtual bool CheckBox1Checked() const = 0;
  virtual bool CheckBox2Checked() const = 0;

 private:
  int CycleDepth_ = 0;
  int DeepestCycle_ = 0;
};
