// Under a Wayland compositor Qt draws the title bar itself, with a maximise button
// even on a window of fixed size, and a compositor that is answered with the wrong
// size for its maximised state ends the program. Asked to maximise as that button
// asks, each form answers as the protocol requires, comes back to its own size,
// and the program goes on to end with exit code 0.
#include <QResizeEvent>
#include <QWindow>

#include "tests/support/GuiTest.h"

namespace {

// Every size a window is given, in order.
class TSizes : public QObject {
 public:
  QList<QSize> Seen;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Seen << static_cast<QResizeEvent*>(event)->size();
    return false;
  }
};

}  // namespace

class TestWayland : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void maximiseIsAnsweredAndUndone_data();
  void maximiseIsAnsweredAndUndone();
  void exitCode();
};

void TestWayland::initTestCase() {
  QVERIFY2(QGuiApplication::platformName().startsWith(U("wayland")),
           qPrintable(U("not on Wayland but on ") + QGuiApplication::platformName()));
}

void TestWayland::maximiseIsAnsweredAndUndone_data() {
  QTest::addColumn<int>("which");
  QTest::newRow("main window") << 1;
  QTest::newRow("About window") << 2;
}

void TestWayland::maximiseIsAnsweredAndUndone() {
  QFETCH(int, which);
  QWidget* form = which == 1 ? static_cast<QWidget*>(Form1) : static_cast<QWidget*>(Form2);
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form));
  const QSize fixed = form->size();
  QCOMPARE(form->minimumSize(), fixed);
  TSizes sizes;
  form->installEventFilter(&sizes);
  form->windowHandle()->setWindowStates(Qt::WindowMaximized);  // what the button does
  // The compositor's maximised size was taken, then the form came back to its own.
  QTRY_VERIFY_WITH_TIMEOUT(std::any_of(sizes.Seen.begin(), sizes.Seen.end(),
                                       [&](QSize s) { return s.width() > fixed.width(); }),
                           10000);
  QTRY_VERIFY_WITH_TIMEOUT(form->size() == fixed && !form->isMaximized(), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(form->windowHandle()->windowStates(), Qt::WindowNoState, 10000);
  QCOMPARE(form->minimumSize(), fixed);
  QCOMPARE(form->maximumSize(), fixed);
  // Still connected: the window can be shown again and is drawn.
  form->hide();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form));
  form->removeEventFilter(&sizes);
  form->hide();
}

void TestWayland::exitCode() {
  QCOMPARE(RunLoop([] { Form1->Button3->click(); }), 0);
}

LARVIKS_GUI_TEST_MAIN(TestWayland)
#include "tst_wayland.moc"
