// An exception that escapes a handler is caught in the message loop and shown
// in a box; the program goes on.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "tests/support/GuiTest.h"

class TestExceptionBox : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetForms(); }
  void exceptionText_data();
  void exceptionText();
  void exceptionBox();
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

// An exception escaping a handler is shown in the box and the program goes on.
void TestExceptionBox::exceptionBox() {
  QPushButton thrower(Form1->GroupBox1);
  thrower.setGeometry(0, 0, 20, 20);
  thrower.show();
  bool restRan = false;
  connect(&thrower, &QPushButton::clicked, this, [&] {
    throw std::runtime_error("Сбой генерации");
    restRan = true;
  });
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = int(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(&thrower, Qt::LeftButton);
  QCOMPARE(title, U("Ларвикс"));
  QCOMPARE(text, U("Сбой генерации."));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, 1);
  QVERIFY(!restRan);
  Type(Form1->Edit1, U("мо"));
  QCOMPARE(Form1->Edit1->text(), U("МО"));
}

LARVIKS_GUI_TEST_MAIN(TestExceptionBox)
#include "tst_exception_box.moc"
