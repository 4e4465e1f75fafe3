#include "gui/Unit1/Unit1.h"

#include "gui/Cp1251.h"
#include "gui/Desktop.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  // A fixed single border with a window menu and a minimise box, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
}

// Centred when first shown, frame and all.
void TForm1::showEvent(QShowEvent* event) {
  if (!Placed_) {
    Placed_ = true;
    PlaceCentred(this);
  }
  QWidget::showEvent(event);
}

std::string TForm1::Edit1Text() const { return ToCp1251(Edit1->text()); }
bool TForm1::CheckBox1Checked() const { return CheckBox1->isChecked(); }
bool TForm1::CheckBox2Checked() const { return CheckBox2->isChecked(); }

// Compared as the logic sees the text, so a character with no Windows-1251
// byte is not replaced by '?' when the prefix comes back unchanged. A box given
// a new text shows it from its start, with nothing selected.
void TForm1::Write(QLineEdit* box, const std::string& text) {
  if (ToCp1251(box->text()) == text) return;
  box->setText(FromCp1251(text));
  box->home(false);
}
