// Both forms fitted to the room a screen leaves them at a scale: the room of a
// client area in logical pixels, as the window manager's frame leaves it on a
// 1024 x 768 or 1280 x 1024 screen at 1x to 3x. Where the layout fits it stays
// exact; where it does not, every control stays whole, apart from the others,
// inside the window or reachable by scrolling, in its tab order.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <memory>

#include "gui/RxLabel.h"
#include "gui/Style.h"
#include "tests/support/GuiTest.h"

namespace {

enum class TFit { Exact, Narrowed, Reflowed, Scrolled };

// The room on a screen at a scale under openbox: its frame takes 2 device pixels
// across and 22 down, and a form that gives way leaves 5 more on either side.
QSize Room(QSize screen, double scale) {
  return {int((screen.width() - 10) / scale), int((screen.height() - 22) / scale)};
}

// Each control of the form's frame, where it lies in the frame.
QList<QWidget*> Controls(QWidget* frame) {
  QList<QWidget*> controls;
  for (QObject* child : frame->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden()) controls << w;
  return controls;
}

QString Where(const QWidget* w) {
  const QRect g = w->geometry();
  return QStringLiteral("%1 at %2,%3 %4x%5")
      .arg(w->objectName())
      .arg(g.x())
      .arg(g.y())
      .arg(g.width())
      .arg(g.height());
}

// The caption of a control, whole in it: wrapped where it must be, never cut.
bool CaptionWhole(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty()) return true;
    return label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                             : label->sizeHint().width() <= label->width();
  }
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const int room =
        box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    return WrappedHeight(box->fontMetrics(), box->text(), room) <= std::max(box->height(), 19);
  }
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    const QRect caption = GroupBoxCaption(box);
    return caption.isEmpty() || box->rect().contains(caption);
  }
  if (auto* rx = qobject_cast<TRxLabel*>(w)) return rx->sizeHint().width() <= rx->width();
  return true;
}

}  // namespace

Q_DECLARE_METATYPE(TFit)

class TestFit : public QObject {
  Q_OBJECT
 private slots:
  void mainWindow_data();
  void mainWindow();
  void aboutWindow_data();
  void aboutWindow();
};

void TestFit::mainWindow_data() {
  QTest::addColumn<QSize>("room");
  QTest::addColumn<TFit>("fit");
  const QSize small(1024, 768), large(1280, 1024);
  QTest::newRow("1x on 1024x768") << Room(small, 1) << TFit::Exact;
  QTest::newRow("1x on 1280x1024") << Room(large, 1) << TFit::Exact;
  QTest::newRow("1.25x on 1024x768") << Room(small, 1.25) << TFit::Narrowed;
  QTest::newRow("1.5x on 1024x768") << Room(small, 1.5) << TFit::Narrowed;
  QTest::newRow("1.5x on 1280x1024") << Room(large, 1.5) << TFit::Narrowed;
  QTest::newRow("2x on 1024x768") << Room(small, 2) << TFit::Reflowed;
  QTest::newRow("2x on 1280x1024") << Room(large, 2) << TFit::Reflowed;
  QTest::newRow("2.5x on 1280x1024") << Room(large, 2.5) << TFit::Reflowed;
  QTest::newRow("3x on 1280x1024") << Room(large, 3) << TFit::Reflowed;
  QTest::newRow("3x on 1024x768") << Room(small, 3) << TFit::Scrolled;
  QTest::newRow("too low for it") << QSize(1200, 200) << TFit::Scrolled;
}

void TestFit::mainWindow() {
  QFETCH(QSize, room);
  QFETCH(TFit, fit);
  const std::unique_ptr<TForm1> layout = App().BuildForm<TForm1>();
  const std::unique_ptr<TForm1> form = App().BuildForm<TForm1>();
  form->FitTo(room);
  QVERIFY2(form->width() <= room.width() && form->height() <= room.height(),
           qPrintable(QStringLiteral("%1x%2").arg(form->width()).arg(form->height())));
  QCOMPARE(form->Scrolled() != nullptr, fit == TFit::Scrolled);

  // Where it fits, every control where the layout puts it; narrowed, only the lists,
  // their frames and the buttons moved.
  const QList<QWidget*> designed = Controls(layout->GroupBox1);
  const QList<QWidget*> fitted = Controls(form->GroupBox1);
  QCOMPARE(fitted.size(), designed.size());
  const QList<QWidget*> giving = {form->GroupBox3, form->GroupBox2, form->Edit2,
                                  form->Edit3,     form->Button2,   form->Button3};
  for (qsizetype i = 0; i < fitted.size(); ++i) {
    if (fit == TFit::Exact || (fit == TFit::Narrowed && !giving.contains(fitted[i])))
      QVERIFY2(fitted[i]->geometry() == designed[i]->geometry(), qPrintable(Where(fitted[i])));
    if (fitted[i]->inherits("QPushButton")) QCOMPARE(fitted[i]->size(), designed[i]->size());
  }
  if (fit == TFit::Exact) QCOMPARE(form->size(), layout->size());

  // Every control whole and inside the frame, none over another (a box lies inside its
  // frame), the lists inside their frames and in the order the layout stacks them.
  const QRect inside = form->GroupBox1->rect();
  for (QWidget* w : fitted) {
    QVERIFY2(inside.contains(w->geometry()), qPrintable(Where(w)));
    QVERIFY2(CaptionWhole(w), qPrintable(Where(w)));
    for (QWidget* other : fitted) {
      const bool nested =
          other->geometry().contains(w->geometry()) || w->geometry().contains(other->geometry());
      QVERIFY2(w == other || nested || !w->geometry().intersects(other->geometry()),
               qPrintable(Where(w) + U(" over ") + Where(other)));
    }
  }
  QVERIFY(form->GroupBox3->geometry().contains(form->Edit2->geometry()));
  QVERIFY(form->GroupBox2->geometry().contains(form->Edit3->geometry()));
  QVERIFY(form->GroupBox1->geometry().bottom() < form->height() || form->Scrolled());
  const QList<QWidget*> down = {form->Edit1, form->GroupBox3, form->CheckBox1, form->GroupBox2,
                                form->Button3};
  for (qsizetype i = 1; i < down.size(); ++i) QVERIFY(down[i]->y() > down[i - 1]->y());

  // Tab goes round in the layout's order, and a scrolled form shows what has the focus.
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  QVERIFY(Activate(form.get()));
  const QList<QWidget*> order = {form->Edit1,     form->Edit2, form->Button2,   form->Button3,
                                 form->CheckBox1, form->Edit3, form->CheckBox2, form->Edit1};
  form->Edit1->setFocus(Qt::TabFocusReason);
  for (QWidget* next : order) {
    QTRY_COMPARE(QApplication::focusWidget(), next);
    if (QScrollArea* area = form->Scrolled()) {
      const QRect seen = area->viewport()->rect();
      const QRect at(next->mapTo(area->viewport(), QPoint()), next->size());
      QVERIFY2(seen.contains(at), qPrintable(Where(next)));
    }
    QTest::keyClick(next, Qt::Key_Tab);
  }
}

void TestFit::aboutWindow_data() {
  QTest::addColumn<QSize>("room");
  QTest::addColumn<TFit>("fit");
  const QSize small(1024, 768), large(1280, 1024);
  QTest::newRow("1x on 1024x768") << Room(small, 1) << TFit::Exact;
  QTest::newRow("2x on 1024x768") << Room(small, 2) << TFit::Exact;
  QTest::newRow("2.5x on 1280x1024") << Room(large, 2.5) << TFit::Exact;
  QTest::newRow("3x on 1280x1024") << Room(large, 3) << TFit::Scrolled;
  QTest::newRow("3x on 1024x768") << Room(small, 3) << TFit::Scrolled;
}

// The About window has nothing that gives way: it keeps its layout and scrolls in
// a room too small for it, opening on its Close button, which it shows.
void TestFit::aboutWindow() {
  QFETCH(QSize, room);
  QFETCH(TFit, fit);
  const std::unique_ptr<TForm2> form = App().BuildForm<TForm2>();
  form->FitTo(room);
  QVERIFY(form->width() <= room.width() && form->height() <= room.height());
  QCOMPARE(form->Scrolled() != nullptr, fit == TFit::Scrolled);
  QCOMPARE(form->GroupBox1->size(), QSize(439, 325));
  if (fit == TFit::Exact) QCOMPARE(form->size(), QSize(442, 327));
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  QVERIFY(Activate(form.get()));
  QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
  if (QScrollArea* area = form->Scrolled()) {
    const QRect at(form->Button1->mapTo(area->viewport(), QPoint()), form->Button1->size());
    QTRY_VERIFY(area->viewport()->rect().contains(at));
    // Every part of it can be scrolled to.
    QCOMPARE(area->widget()->width() - area->viewport()->width(),
             area->horizontalScrollBar()->maximum());
    QCOMPARE(area->widget()->height() - area->viewport()->height(),
             area->verticalScrollBar()->maximum());
  }
}

LARVIKS_GUI_TEST_MAIN(TestFit)
#include "tst_fit.moc"
