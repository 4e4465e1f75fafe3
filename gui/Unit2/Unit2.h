// The About window: product, version, description, links and a picture.
#pragma once

#include <QWidget>

#include "ui_TForm2.h"

class TForm2 : public QWidget, public Ui::TForm2 {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

 public slots:
  // Shows the window, or brings it back in front when it is already showing.
  void ShowInFront();

  void Button1Click();
  void RxLabel1Click();
  void RxLabel4Click();
  void RxLabel6Click();
  void RxLabel7Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool LabelsFitted_ = false;
};

extern TForm2* Form2;
