// The main window: type a prefix, read the two series lists.
#pragma once

#include <string>

#include "core/SeriesForm.h"
#include "gui/Form.h"
#include "gui/Guard.h"
#include "ui_TForm1.h"

class QLineEdit;
class TAnnouncer;

class TForm1 : public TForm, public TSeriesForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 signals:
  // The About and Exit commands, carried out by whoever owns the windows.
  void AboutRequested();
  void ExitRequested();

 public slots:
  void Button3Click() {
    Guarded([this] { emit ExitRequested(); });
  }
  void Button2Click() {
    Guarded([this] { emit AboutRequested(); });
  }
  void Edit1Change() { Cycle(&TSeriesForm::Edit1Change); }
  void CheckBox1Click() { Cycle(&TSeriesForm::CheckBox1Click); }
  void CheckBox2Click() { Cycle(&TSeriesForm::CheckBox2Click); }

 public:
  // What a screen reader was last told of the lists.
  QString ListsMessage() const;

 protected:
  std::string PairText() const override;
  void WritePair(const std::string& text) override;
  void WriteStateList(const std::string& text) override { Write(Edit2, text, true); }
  void WritePrivateList(const std::string& text) override { Write(Edit3, text, true); }
  bool LowercaseChecked() const override;
  bool NoCommasChecked() const override;

 private:
  static void Write(QLineEdit* box, const std::string& text, bool fromStart);
  void Cycle(void (TSeriesForm::*handler)());
  QString ListsNews() const;

  TAnnouncer* Announcer_ = nullptr;
  bool InCycle_ = false;  // an outer cycle runs: a nested one says nothing of its own
};

extern TForm1* Form1;
