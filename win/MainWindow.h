// The main window: type a prefix, read the two series lists. The update cycle
// is the core's; this window gives it Windows edit boxes and check boxes.
#pragma once

#include <functional>
#include <string>

#include "core/SeriesForm.h"
#include "win/Form.h"

class TForm1 : public TForm, public TSeriesForm {
 public:
  explicit TForm1(IFormHost& host);
  ~TForm1() override;

  // The About and Exit commands, carried out by whoever owns the windows.
  std::function<void()> AboutRequested;
  std::function<void()> ExitRequested;

  void Button3Click() {
    if (ExitRequested) ExitRequested();
  }
  void Button2Click() {
    if (AboutRequested) AboutRequested();
  }

 protected:
  void Command(int index, int code) override;
  void Close() override;

  std::string PairText() const override;
  void WritePair(const std::string& text) override;
  void WriteStateList(const std::string& text) override;
  void WritePrivateList(const std::string& text) override;
  bool LowercaseChecked() const override;
  bool NoCommasChecked() const override;

 private:
  bool Write(int box, const std::string& text);

  HWND Writing_ = nullptr;  // the box being written, whose own change notice is not counted
};

extern TForm1* Form1;
