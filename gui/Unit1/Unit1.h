// The main window: type a prefix, read the two series lists.
#pragma once

#include <QWidget>
#include <string>

#include "core/SeriesForm.h"
#include "ui_TForm1.h"

class QLineEdit;

class TForm1 : public QWidget, public TSeriesForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 signals:
  // The About and Exit commands, carried out by whoever owns the windows.
  void AboutRequested();
  void ExitRequested();

 public slots:
  void Button3Click() { emit ExitRequested(); }
  void Button2Click() { emit AboutRequested(); }
  void Edit1Change() { TSeriesForm::Edit1Change(); }
  void CheckBox1Click() { TSeriesForm::CheckBox1Click(); }
  void CheckBox2Click() { TSeriesForm::CheckBox2Click(); }

 protected:
  std::string Edit1Text() const override;
  void WriteEdit1(const std::string& text) override { Write(Edit1, text); }
  void WriteEdit2(const std::string& text) override { Write(Edit2, text); }
  void WriteEdit3(const std::string& text) override { Write(Edit3, text); }
  bool CheckBox1Checked() const override;
  bool CheckBox2Checked() const override;

  void showEvent(QShowEvent* event) override;

 private:
  static void Write(QLineEdit* box, const std::string& text);

  bool Placed_ = false;
};

extern TForm1* Form1;
