// The About window: product, version, description, links and a picture.
#pragma once

#include "gui/Form.h"
#include "gui/Guard.h"
#include "ui_TForm2.h"

class TForm2 : public TForm, public Ui::TForm2 {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The window's designed place: its frame's top-left corner on the screen.
  static constexpr QPoint DesignedPlace{400, 295};

 public slots:
  // Shows the window, or brings it back in front when it is already showing.
  void ShowInFront();

  void Button1Click() {
    Guarded([this] { close(); });
  }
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
