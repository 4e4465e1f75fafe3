#include "gui/MainWindow.h"

#include "core/Series.h"
#include "gui/Announcer.h"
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
  Announcer_ = new TAnnouncer(this);
  // On a screen too narrow for it the lists narrow, and the buttons keep to the right.
  FollowRightEdge({GroupBox1, GroupBox3, GroupBox2, Edit2, Edit3}, {Button2, Button3});
  LayoutDone(GroupBox1);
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

// One handler's cycle, with the nested one that its write-back runs. When the lists
// have changed at its end, a screen reader hears how: the boxes that changed do not
// have the focus, and readers leave their changes unsaid.
void TForm1::Cycle(void (TSeriesForm::*handler)()) {
  if (InCycle_) {
    Guarded([this, handler] { (this->*handler)(); });
    return;
  }
  const QString state = Edit2->text(), priv = Edit3->text();
  InCycle_ = true;
  Guarded([this, handler] { (this->*handler)(); });
  InCycle_ = false;
  Guarded([&] {
    if (Edit2->text() != state || Edit3->text() != priv) Announcer_->Say(ListsNews());
  });
}

// As the web element words it: the counts and the prefix, or why the lists went.
QString TForm1::ListsNews() const {
  const QString prefix = Edit1->text();
  if (Edit2->text().isEmpty())
    return prefix.isEmpty() ? QStringLiteral("Списки очищены: поле пусто")
                            : QStringLiteral("Списки очищены: в поле одна буква, а нужны две");
  return QStringLiteral("%1 государственных и %2 частных серий %3")
      .arg(StateSeriesCount)
      .arg(PrivateSeriesCount)
      .arg(prefix.isEmpty() ? QStringLiteral("из одних букв") : QStringLiteral("для ") + prefix);
}

QString TForm1::ListsMessage() const { return Announcer_->Message(); }
