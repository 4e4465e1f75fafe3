// An exception that escapes a handler is caught where it arises, shown in a box,
// and the program goes on; the rest of that handler is skipped.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "tests/support/GuiTest.h"

namespace {

// The main window as it is, but for the list write that fails: its state-series
// list cannot be written (the cycle that writes it raised nested or not).
class TFailingForm1 : public TForm1 {
 public:
  int Edit3Writes = 0;

 protected:
  void WriteStateList(const std::string& text) override {
    if (!text.empty()) throw std::runtime_error("Сбой генерации");
    TForm1::WriteStateList(text);
  }
  void WritePrivateList(const std::string& text) override {
    ++Edit3Writes;
    TForm1::WritePrivateList(text);
  }
};

// What the exception boxes shown so far said; each is closed with its OK button.
struct TBoxes {
  QStringList Titles, Texts;
  QList<QMessageBox::Icon> Icons;
  QList<int> Buttons;
};

// Watches for exception boxes while `action` runs, and closes each as a user would.
template <class TAction>
TBoxes WhileRunning(TAction action) {
  TBoxes boxes;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.Titles << box->windowTitle();
    boxes.Texts << box->text();
    boxes.Icons << box->icon();
    boxes.Buttons << int(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  watch.start(10);
  action();
  return boxes;
}

}  // namespace

class TestExceptionBox : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetForms(); }
  void exceptionText_data();
  void exceptionText();
  void escapingTheCycle_data();
  void escapingTheCycle();
};

void TestExceptionBox::exceptionText_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("letter") << U("Сбой") << U("Сбой.");
  QTest::newRow("full stop") << U("Готово.") << U("Готово.");
  QTest::newRow("exclamation") << U("Внимание!") << U("Внимание!");
  QTest::newRow("comma") << U("a,") << U("a,");
  QTest::newRow("hyphen") << U("a-") << U("a-");
  QTest::newRow("space") << U("a ") << U("a ");
  QTest::newRow("closing bracket") << U("(a)") << U("(a)");
  QTest::newRow("slash, just above") << U("a/") << U("a/.");
  QTest::newRow("digit") << U("1") << U("1.");
  QTest::newRow("guillemet, high byte") << U("«a»") << U("«a».");
  QTest::newRow("euro, high byte") << U("5 €") << U("5 €.");
  QTest::newRow("outside the code page") << U("日") << U("日.");
}

void TestExceptionBox::exceptionText() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(ExceptionBoxText(message), shown);
}

// The list write fails in the cycle of the second letter: raised nested (the rewrite of
// "мо" to "МО" runs a cycle inside the write) or directly (the pair needs no rewrite).
// Either way one box shows, the rest of the handler is skipped, and the window goes on.
void TestExceptionBox::escapingTheCycle_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("edit1");
  QTest::newRow("inside the rewrite's cycle") << U("мо") << U("МО");
  QTest::newRow("in the typed letter's cycle") << U("МО") << U("МО");
}

void TestExceptionBox::escapingTheCycle() {
  QFETCH(QString, typed);
  QFETCH(QString, edit1);
  const std::unique_ptr<TFailingForm1> form = App().BuildForm<TFailingForm1>();
  form->show();
  QVERIFY(Activate(form.get()));
  Type(form->Edit1, typed.left(1));
  const int writesBefore = form->Edit3Writes;
  const TBoxes boxes = WhileRunning([&] { Type(form->Edit1, typed.mid(1)); });
  QCOMPARE(boxes.Texts, QStringList{U("Сбой генерации.")});
  QCOMPARE(boxes.Titles, QStringList{U("Ларвикс")});
  QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  QCOMPARE(boxes.Buttons, QList<int>{1});
  // What ran before the exception stays done; the list after it was never written.
  QCOMPARE(form->Edit1->text(), edit1);
  QVERIFY(form->Edit2->text().isEmpty());
  QVERIFY(form->Edit3->text().isEmpty());
  // Each cycle empties Edit3 first; none of them reached the private list.
  QCOMPARE(form->Edit3Writes - writesBefore, typed == edit1 ? 1 : 2);
  QVERIFY(form->isVisible());

  // The program goes on: its own window works as before, and so does this one.
  form->hide();
  QVERIFY(Activate(Form1));
  Type(Form1->Edit1, U("мо"));
  QCOMPARE(Form1->Edit1->text(), U("МО"));
  QVERIFY(!Form1->Edit3->text().isEmpty());
  form->show();
  QVERIFY(Activate(form.get()));
  const TBoxes again = WhileRunning([&] { QTest::keyClick(form->Edit1, Qt::Key_Backspace); });
  QVERIFY(again.Texts.isEmpty());
  QCOMPARE(form->Edit1->text(), edit1.left(1));
}

LARVIKS_GUI_TEST_MAIN(TestExceptionBox)
#include "tst_exception_box.moc"
