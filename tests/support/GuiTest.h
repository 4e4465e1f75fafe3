// Widget tests run inside the program's own application object, with the
// program's two forms created as start-up creates them.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/Application.h"
#include "app/Larviks.h"
#include "gui/AboutWindow.h"
#include "gui/MainWindow.h"

// Run by hand, a test needs no display: Qt's offscreen platform unless told otherwise.
#define LARVIKS_GUI_TEST_MAIN(TestClass)                                                        \
  int main(int argc, char** argv) {                                                             \
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    TApplication application(argc, argv);                                                       \
    CreateLarviks(application);                                                                 \
    TestClass test;                                                                             \
    QTEST_SET_MAIN_SOURCE_PATH                                                                  \
    return QTest::qExec(&test, argc, argv);                                                     \
  }

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Types text as a keyboard does, one key press with its text per character;
// QTest::keyClicks takes Latin-1 only.
inline void Type(QWidget* widget, const QString& text, Qt::KeyboardModifiers mods = {}) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    const Qt::Key key = length == 2 ? Qt::Key_unknown : Qt::Key(character[0].toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget, key, character, mods);
    i += length - 1;
  }
}

inline TApplication& App() { return *static_cast<TApplication*>(qApp); }

// Makes `form` the active window and waits for it. isActiveWindow() is no test
// here: the main form counts as active while its About dialog is.
[[nodiscard]] inline bool Activate(QWidget* form) {
  form->activateWindow();
  return QTest::qWaitFor([form] { return QApplication::activeWindow() == form; });
}

// Back to the state of a fresh start: main form shown and active, About hidden,
// every box empty and every option off, whatever check boxes the layout has.
inline void ResetForms() {
  Form2->hide();
  for (QCheckBox* option : Form1->findChildren<QCheckBox*>()) option->setChecked(false);
  for (QLineEdit* box : Form1->findChildren<QLineEdit*>()) box->clear();
  Form1->show();
  QVERIFY(Activate(Form1));
  Form1->Edit1->setFocus(Qt::OtherFocusReason);
}

// Runs the message loop as start-up does, doing `action` from inside it, and
// gives the exit code; the loop must end by itself within the timeout.
template <class TAction>
int RunLoop(TAction action, int timeoutMs = 5000) {
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    QCoreApplication::exit(99);
  });
  guard.start(timeoutMs);
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, action);
  start.start(0);
  const int code = App().Run();
  return timedOut ? -1 : code;
}
