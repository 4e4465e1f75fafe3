#include "gui/Unit1/Unit1.h"

#include "gui/Cp1251.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm(TFramePlace{}, parent) {
  setupUi(this);
  // A fixed single border with a window menu and a minimise box, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The lists are named as their frames are captioned (the prefix box by its label).
  Edit2->setAccessibleName(GroupBox3->title().trimmed());
  Edit3->setAccessibleName(GroupBox2->title().trimmed());
  LayoutDone();
}

std::string TForm1::PairText() const { return ToCp1251(Edit1->text()); }
bool TForm1::LowercaseChecked() const { return CheckBox1->isChecked(); }
bool TForm1::NoCommasChecked() const { return CheckBox2->isChecked(); }

// The prefix keeps the caret at its end, where typing goes on: put at the start, the
// next letter typed would go before the pair.
void TForm1::WritePair(const std::string& text) { Write(Edit1, text, false); }

// Compared as the logic sees the text, so a character with no Windows-1251 byte is not
// replaced by '?' when the prefix comes back unchanged. A list written shows from its
// start, with nothing selected. A handler that the write ran and that failed fails here.
void TForm1::Write(QLineEdit* box, const std::string& text, bool fromStart) {
  if (ToCp1251(box->text()) == text) return;
  box->setText(FromCp1251(text));
  if (fromStart) box->home(false);
  RethrowFromInner();
}
