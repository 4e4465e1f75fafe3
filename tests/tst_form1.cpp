#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOption>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#include "core/Series.h"
#include "gui/Announcer.h"
#include "gui/Edit.h"
#include "gui/Image.h"
#include "gui/RxLabel.h"
#include "gui/Style.h"
#include "tests/support/FinalStates.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Layout.h"
#include "tests/support/TestText.h"

namespace {

// What the builders give for the text a box holds, as the window shows it.
QString StateList(const QString& prefix, TSeriesOptions o) {
  return FromCp1251(BuildStateSeries(ToCp1251(prefix), o));
}
QString PrivateList(const QString& prefix, TSeriesOptions o) {
  return FromCp1251(BuildPrivateSeries(ToCp1251(prefix), o));
}

QString WithoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

// Pastes the clipboard into `box` in one of the ways a user has.
void PasteInto(QLineEdit* box, const QString& way) {
  if (way == QLatin1String("Ctrl+V")) QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  if (way == QLatin1String("Shift+Insert")) QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  if (way == QLatin1String("edit menu")) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Paste is the item of the paste key.
    for (QAction* action : menu->actions())
      if (action->shortcut() == QKeySequence(QKeySequence::Paste)) action->trigger();
    menu->close();
  }
  if (way == QLatin1String("drop")) {
    QMimeData data;
    data.setText(QApplication::clipboard()->text());
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
  }
}

}  // namespace

class TestForm1 : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetForms(); }

  void startUpLoadsOnlyWhatItShows();
  void qtWindowsKeepTheApplicationFont();
  void groupBoxesFramedFromThePalette();
  void startsEmptyCentredAndFixed();
  void captionsFitTheirControls();
  void typingBuildsBothLists();
  void typingGoesOnAfterTheRewrite_data();
  void typingGoesOnAfterTheRewrite();
  void finalStatesThroughKeys_data();
  void finalStatesThroughKeys();
  void listsShowTheirStart_data();
  void listsShowTheirStart();
  void pasteKeepsWhatFits_data();
  void pasteKeepsWhatFits();
  void pasteKeepsTheFirstLine_data();
  void pasteKeepsTheFirstLine();
  void undoHistoryBounded();
  void standardTextsInRussian();
  void charactersOutsideTheCodePage();
  void togglesRunTheCycle();
  void everyCheckBoxRunsTheCycle();
  void layoutBindingsConnect();
  void outputBoxesTriggerNothing();
  void tabOrderAndSelection();
  void keysStepByEntries_data();
  void keysStepByEntries();
  void editMenuByKeys();
  void screenReadersReadNamesAndRoles();
  void screenReadersReadEveryOffset();
  void screenReadersHearTheListsChange();
  void partsStandOutInEveryPalette_data();
  void partsStandOutInEveryPalette();
  void mnemonicsAndEnter();
  void aboutShowsOneWindow();
  void exitCodes_data();
  void exitCodes();
};

// Start-up, up to the main window painted, and the About window's first showing
// load no image plugin (Qt asks every one it has about each picture that it
// reads from a file) and no font but those that the windows show. Run first,
// before other tests load more.
void TestForm1::startUpLoadsOnlyWhatItShows() {
#ifdef Q_OS_LINUX
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->Button2->click();
  QVERIFY(QTest::qWaitForWindowExposed(Form2));
  QCoreApplication::processEvents();
  QVERIFY(!Form2->Image1->pixmap().isNull());
  QFile maps(QStringLiteral("/proc/self/maps"));
  QVERIFY(maps.open(QIODevice::ReadOnly));
  QStringList fonts;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    QVERIFY2(!line.contains("/imageformats/"), line.constData());
    const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
    if ((file.endsWith(U(".ttf")) || file.endsWith(U(".otf"))) && !fonts.contains(file))
      fonts << file;
  }
  fonts.sort();
  QCOMPARE(fonts, (QStringList{U("LiberationSans-Bold.ttf"), U("LiberationSans-Regular.ttf"),
                               U("LiberationSerif-Regular.ttf")}));
#else
  QSKIP("reads the process's mappings from /proc");
#endif
}

// The forms are built in their own font; the windows of Qt's own (message
// boxes, edit menus) are not, and keep the desktop's.
void TestForm1::qtWindowsKeepTheApplicationFont() {
  QCOMPARE(QApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  QMenu menu;
  QCOMPARE(menu.font(), QApplication::font());
}

// The group boxes are framed by an etched line drawn from the palette, dark with a
// light one beside it, its top broken by the caption; no picture is read for them.
void TestForm1::groupBoxesFramedFromThePalette() {
  QGroupBox* box = Form1->GroupBox2;
  const QImage image = box->grab().toImage();
  const QPalette& p = box->palette();
  const int top = box->fontMetrics().height() / 2 - 1;
  const int middle = box->height() / 2;
  const QRgb dark = p.color(QPalette::Mid).rgb(), light = p.color(QPalette::Light).rgb();
  QCOMPARE(image.pixel(0, middle), dark);
  QCOMPARE(image.pixel(1, middle), light);
  QCOMPARE(image.pixel(box->width() - 2, middle), dark);
  QCOMPARE(image.pixel(box->width() - 1, middle), light);
  QCOMPARE(image.pixel(middle, box->height() - 2), dark);
  QCOMPARE(image.pixel(middle, box->height() - 1), light);
  QCOMPARE(image.pixel(0, top), dark);
  QCOMPARE(image.pixel(box->width() - 4, top), dark);
  // Where the caption stands, the line gives way to it.
  const QFontMetrics m = box->fontMetrics();
  int lined = 0;
  for (int x = 12; x < 12 + m.horizontalAdvance(box->title()) - 12; ++x)
    lined += image.pixel(x, top) == dark;
  QVERIFY2(lined < m.horizontalAdvance(box->title()) / 4, qPrintable(QString::number(lined)));
  // The untitled frame around everything runs unbroken.
  const QImage outer = Form1->GroupBox1->grab().toImage();
  for (int x = 2; x < Form1->GroupBox1->width() - 2; x += 50) QCOMPARE(outer.pixel(x, top), dark);
}

void TestForm1::startsEmptyCentredAndFixed() {
  QCOMPARE(Form1->windowTitle(), U("Ларвикс " LARVIKS_VERSION));
  QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
  QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
  // The designed size where it fits the screen; where it does not (Qt's offscreen
  // screen is 800 wide), narrowed to fit, the lists and their frames narrower, the
  // buttons moved, every control whole inside its parent.
  const QRect frame = Form1->frameGeometry();
  QVERIFY(frame.size() != Form1->size());
  const QRect screen = Form1->screen()->geometry();
  const QRect room = Form1->screen()->availableGeometry();
  const TLayout layout = FormLayout("TForm1");
  const QSize designed = layout.Size;
  QCOMPARE(Form1->height(), designed.height());
  if (designed.width() + frame.width() - Form1->width() <= room.width()) {
    QCOMPARE(Form1->size(), designed);
  } else {
    QVERIFY(Form1->width() < designed.width());
    QVERIFY(frame.width() <= room.width());
    const QRect button2 = layout.Control(U("Button2")).Place;
    const QRect button3 = layout.Control(U("Button3")).Place;
    QCOMPARE(Form1->Button3->size(), button3.size());
    QCOMPARE(Form1->Button3->x() - Form1->Button2->x(), button3.x() - button2.x());
    QCOMPARE(Form1->Edit2->width(), Form1->Edit3->width());
    for (QWidget* control : Form1->findChildren<QWidget*>()) {
      if (control->isWindow() || !control->isVisible() || control->parentWidget()->isWindow())
        continue;
      QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
               qPrintable(control->objectName()));
    }
  }
  // The frame is centred where it fits the screen; where it does not, its top-left
  // corner stays in the available area.
  auto placed = [](int start, int length, int screenStart, int screenLength, int roomStart,
                   int roomLength) {
    if (length > roomLength) return start == roomStart;
    return qAbs(2 * start + length - (2 * screenStart + screenLength)) <= 2;
  };
  QVERIFY2(placed(frame.x(), frame.width(), screen.x(), screen.width(), room.x(), room.width()),
           qPrintable(QStringLiteral("frame x %1 on %2").arg(frame.x()).arg(screen.width())));
  QVERIFY2(placed(frame.y(), frame.height(), screen.y(), screen.height(), room.y(), room.height()),
           qPrintable(QStringLiteral("frame y %1 on %2").arg(frame.y()).arg(screen.height())));
  // The plate's own icon, with square ones for window managers that want them.
  for (QSize size : {QSize(32, 27), QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)})
    QVERIFY(Form1->windowIcon().availableSizes().contains(size));
  // The plate icon, read here as Qt's own reader reads it.
  QCOMPARE(
      Form1->windowIcon().pixmap(QSize(32, 27)).toImage().convertToFormat(QImage::Format_ARGB32),
      QImage(QStringLiteral(":/MAINICON.ico")).convertToFormat(QImage::Format_ARGB32));
  QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
  QCOMPARE(Form1->Edit1->maxLength(), 2);
  QVERIFY(!Form2->isVisible());
  for (QLineEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) QVERIFY(box->text().isEmpty());
}

// Every caption of every control, measured in the font actually used, fits inside it.
void TestForm1::captionsFitTheirControls() {
  const QStringList families = {U("Liberation Sans"), U("Liberation Serif")};
  for (QWidget* w : Form1->findChildren<QWidget*>()) {
    QVERIFY2(families.contains(QFontInfo(w->font()).family()), qPrintable(w->objectName()));
  }
  QCOMPARE(QFontInfo(Form1->Label1->font()).pixelSize(), 16);
  QVERIFY(QFontInfo(Form1->Label1->font()).bold());
  QCOMPARE(QFontInfo(Form1->Edit3->font()).pixelSize(), 11);
  QCOMPARE(QFontInfo(Form1->Edit2->font()).family(), U("Liberation Serif"));

  auto fits = [](QWidget* w, const QString& text, const QRect& room) {
    const QFontMetrics m(w->font());
    const bool ok = m.horizontalAdvance(text) <= room.width() && m.height() <= room.height();
    if (!ok) qWarning() << w->objectName() << m.horizontalAdvance(text) << m.height() << room;
    return ok;
  };
  QVERIFY(fits(Form1->Label1, Form1->Label1->text(), Form1->Label1->contentsRect()));
  for (QPushButton* b : Form1->findChildren<QPushButton*>()) {
    QStyleOptionButton o;
    o.initFrom(b);
    QVERIFY(fits(b, WithoutMnemonic(b->text()),
                 b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b)));
  }
  for (QCheckBox* c : Form1->findChildren<QCheckBox*>()) {
    QStyleOptionButton o;
    o.initFrom(c);
    QVERIFY(fits(c, c->text(), c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c)));
  }
  for (QGroupBox* g : Form1->findChildren<QGroupBox*>()) {
    if (g->title().isEmpty()) continue;
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    QVERIFY(fits(g, g->title(), label));
    QVERIFY(label.right() < g->width());
  }
}

void TestForm1::typingBuildsBothLists() {
  Type(Form1->Edit1, U("м"));
  QCOMPARE(Form1->Edit1->text(), U("м"));  // one character stays as typed
  QVERIFY(Form1->Edit2->text().isEmpty());
  Type(Form1->Edit1, U("о"));
  QCOMPARE(Form1->Edit1->text(), U("МО"));
  QCOMPARE(Form1->Edit1->cursorPosition(), 2);  // rewritten, the caret stays where typing goes on
  QCOMPARE(Form1->Edit2->text(),
           U("МОА, МОБ, МОВ, МОГ, МОД, МОЕ, МОЖ, МОЗ, МОИ, МОК, МОЛ, МОМ, МОН, "
             "МОО, МОП, МОР, МОС, МОТ, МОУ, МОФ, МОХ, МОЦ, МОЧ, МОШ, МОЩ, МОЭ, МОЮ, МОЯ"));
  QCOMPARE(Form1->Edit3->text(),
           U("аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, "
             "оМО, пМО, рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО"));
  QTest::keyClick(Form1->Edit1, Qt::Key_End);
  Type(Form1->Edit1, U("Л"));  // a third character is refused
  QCOMPARE(Form1->Edit1->text(), U("МО"));

  QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
  QCOMPARE(Form1->Edit1->text(), U("М"));
  QVERIFY(Form1->Edit2->text().isEmpty() && Form1->Edit3->text().isEmpty());
  QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
  QVERIFY(Form1->Edit1->text().isEmpty());
  QVERIFY(Form1->Edit2->text().isEmpty() && Form1->Edit3->text().isEmpty());
  QVERIFY(Form1->DeepestCycle() <= 2);
}

// The caret stays at the end of the rewritten pair, so typing and deleting go on
// where the user left off, whatever the rewrite did to the letters before it.
void TestForm1::typingGoesOnAfterTheRewrite_data() {
  QTest::addColumn<QString>("typed");  // "<" is Backspace
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<QString>("edit1");
  QTest::newRow("a digit first") << U("1мо") << false << U("Мо");
  QTest::newRow("Backspace after the pair") << U("мо<") << false << U("М");
  QTest::newRow("Backspace twice") << U("мо<<") << false << QString();
  QTest::newRow("a pair, a letter refused, Backspace") << U("моЛ<") << false << U("М");
  QTest::newRow("lowercase, a digit first") << U("1МО") << true << U("мО");
  QTest::newRow("lowercase, Backspace") << U("МО<") << true << U("м");
  QTest::newRow("retyped") << U("мо<<жщ") << false << U("ЖЩ");
}

void TestForm1::typingGoesOnAfterTheRewrite() {
  QFETCH(QString, typed);
  QFETCH(bool, lowercase);
  QFETCH(QString, edit1);
  if (lowercase) QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
  Form1->Edit1->setFocus();
  for (QChar c : typed) {
    if (c == u'<')
      QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
    else
      Type(Form1->Edit1, QString(c));
    QCOMPARE(Form1->Edit1->cursorPosition(), Form1->Edit1->text().size());
  }
  QCOMPARE(Form1->Edit1->text(), edit1);
  const TSeriesOptions o{lowercase, false};
  QCOMPARE(Form1->Edit2->text(), edit1.size() == 2 ? StateList(edit1, o) : QString());
}

void TestForm1::finalStatesThroughKeys_data() {
  QTest::addColumn<TFinalState>("row");
  for (const TFinalState& row : FinalStates()) QTest::newRow(qPrintable(row.Name)) << row;
}

void TestForm1::finalStatesThroughKeys() {
  QFETCH(TFinalState, row);
  for (const QString& name : row.Ticked) {
    auto* option = Form1->findChild<QCheckBox*>(name);
    QVERIFY2(option, qPrintable(name));
    QTest::mouseClick(option, Qt::LeftButton);
  }
  QSignalSpy changes(Form1->Edit1, &QLineEdit::textChanged);
  Type(Form1->Edit1, row.Typed);
  QCOMPARE(Form1->Edit1->text(), row.Edit1);
  QCOMPARE(Form1->Edit2->text(), StateList(row.Edit1, row.Options));
  QCOMPARE(Form1->Edit3->text(), PrivateList(row.Edit1, row.Options));
  QVERIFY(Form1->Edit2->text().startsWith(row.Edit2Start));
  QVERIFY(Form1->Edit2->text().endsWith(row.Edit2End));
  QCOMPARE(int(Form1->Edit2->text().size()), row.Edit2Length);
  QVERIFY(Form1->Edit3->text().startsWith(row.Edit3Start));
  QVERIFY(Form1->Edit3->text().endsWith(row.Edit3End));
  QCOMPARE(int(Form1->Edit3->text().size()), row.Edit3Length);
  // Two keystrokes, and one more change only where the write-back changed the pair.
  QCOMPARE(changes.count(), row.Edit1 == row.Typed ? 2 : 3);
}

// Each check box, clicked on and off again while the box holds a pair, runs the
// cycle: the text typed into the lists is replaced by the lists of the options
// the boxes show. Every check box of the window, so that one added to the layout
// without its binding, or bound to the wrong option, is found here.
void TestForm1::everyCheckBoxRunsTheCycle() {
  QList<QCheckBox*> options;
  for (const TOptionColumn& column : OptionColumns)
    options << Form1->findChild<QCheckBox*>(column.CheckBox);
  const QList<QCheckBox*> all = Form1->findChildren<QCheckBox*>();
  QCOMPARE(QSet<QCheckBox*>(options.begin(), options.end()),
           QSet<QCheckBox*>(all.begin(), all.end()));
  Type(Form1->Edit1, U("мо"));
  for (QCheckBox* option : all) {
    for (const bool on : {true, false}) {
      for (QLineEdit* list : {Form1->Edit2, Form1->Edit3}) list->setText(U("набрано"));
      QTest::mouseClick(option, Qt::LeftButton);
      QCOMPARE(option->isChecked(), on);
      TSeriesOptions shown;
      for (qsizetype i = 0; i < options.size(); ++i)
        shown.*OptionColumns[i].Option = options[i]->isChecked();
      const QString where = option->objectName() + (on ? U(" on") : U(" off"));
      QVERIFY2(Form1->Edit2->text() == StateList(Form1->Edit1->text(), shown), qPrintable(where));
      QVERIFY2(Form1->Edit3->text() == PrivateList(Form1->Edit1->text(), shown), qPrintable(where));
    }
  }
}

// Every event binding of both layouts names a signal and a slot that exist, and
// building the forms connects each: uic binds them by name, which the compiler
// does not check, and a wrong name is only a warning at run time.
void TestForm1::layoutBindingsConnect() {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
  const std::unique_ptr<QWidget> forms[] = {std::make_unique<TForm1>(), std::make_unique<TForm2>()};
  qInstallMessageHandler(previous);
  QCOMPARE(warnings, QStringList());
  for (const auto& form : forms) {
    const TLayout layout = FormLayout(form->metaObject()->className());
    QVERIFY(!layout.Bindings.isEmpty());
    for (const TLayoutBinding& b : layout.Bindings) {
      const QString what =
          layout.Class + U(": ") + b.Sender + U(".") + b.Signal + U(" to ") + b.Slot;
      const auto object = [&form, &layout](const QString& name) -> QObject* {
        return name == layout.Form ? form.get() : form->findChild<QObject*>(name);
      };
      QObject* sender = object(b.Sender);
      QObject* receiver = object(b.Receiver);
      QVERIFY2(sender && receiver, qPrintable(what));
      const QByteArray signal = QMetaObject::normalizedSignature(qPrintable(b.Signal));
      const QByteArray slot = QMetaObject::normalizedSignature(qPrintable(b.Slot));
      const int signalIndex = sender->metaObject()->indexOfSignal(signal);
      const int slotIndex = receiver->metaObject()->indexOfSlot(slot);
      QVERIFY2(signalIndex >= 0 && slotIndex >= 0, qPrintable(what));
      QVERIFY2(QMetaObject::checkConnectArgs(signal, slot), qPrintable(what));
      // Taken apart only where it was made.
      QVERIFY2(QObject::disconnect(sender, sender->metaObject()->method(signalIndex), receiver,
                                   receiver->metaObject()->method(slotIndex)),
               qPrintable(what));
    }
  }
}

void TestForm1::pasteKeepsWhatFits_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("edit1");
  QTest::newRow("long word") << U("москва") << U("МО");
  QTest::newRow("one letter") << U("м") << U("м");
  QTest::newRow("digits") << U("1234") << QString();
  QTest::newRow("emoji first") << U("😀мо") << U("😀");
}

void TestForm1::pasteKeepsWhatFits() {
  QFETCH(QString, clipboard);
  QFETCH(QString, edit1);
  QApplication::clipboard()->setText(clipboard);
  QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->Edit1->text(), edit1);
  QVERIFY(Form1->Edit1->text().size() <= 2);
  const bool pair = ToCp1251(clipboard.left(2)).size() == 2;
  QCOMPARE(Form1->Edit2->text().isEmpty(), !pair);
}

// Lists wider than their boxes show their first entries: each list written shows
// from its start, with nothing selected; the prefix keeps its caret at the end.
void TestForm1::listsShowTheirStart_data() {
  QTest::addColumn<QString>("typed");
  for (const char* pair : {"мм", "жж", "шш", "щщ", "юю", "жщ"}) QTest::newRow(pair) << U(pair);
}

void TestForm1::listsShowTheirStart() {
  QFETCH(QString, typed);
  Type(Form1->Edit1, typed);
  QVERIFY(Form1->Edit2->fontMetrics().horizontalAdvance(Form1->Edit2->text()) >
          Form1->Edit2->width());
  QCOMPARE(Form1->Edit1->cursorPosition(), 2);
  QVERIFY(!Form1->Edit1->hasSelectedText());
  for (QLineEdit* box : {Form1->Edit2, Form1->Edit3}) {
    QCOMPARE(box->cursorPosition(), 0);
    QVERIFY(!box->hasSelectedText());
    box->grab();  // painting scrolls the text to where the cursor is
    QVERIFY2(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
             qPrintable(box->objectName()));
  }
}

// Whatever way it comes in, a paste keeps what precedes its first line break,
// and then what fits the box; with Lowercase on, as a user found it.
void TestForm1::pasteKeepsTheFirstLine_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("firstLine");
  QTest::addColumn<QString>("edit1");
  QTest::newRow("LF") << U("м\nо") << U("м") << U("м");
  QTest::newRow("CR") << U("м\rо") << U("м") << U("м");
  QTest::newRow("CRLF") << U("мо\r\nсква") << U("мо") << U("мо");
  QTest::newRow("starts with LF") << U("\nмо") << QString() << QString();
  QTest::newRow("starts with CRLF") << U("\r\nмо") << QString() << QString();
  QTest::newRow("first line too long") << U("МОСКВА\nЛ") << U("МОСКВА") << U("мо");
  QTest::newRow("no break") << U("жщ") << U("жщ") << U("жщ");
}

void TestForm1::pasteKeepsTheFirstLine() {
  QFETCH(QString, clipboard);
  QFETCH(QString, firstLine);
  QFETCH(QString, edit1);
  QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
  QApplication::clipboard()->setText(clipboard);
  const QString list = edit1.size() == 2 ? StateList(edit1, {true, false}) : QString();
  for (const char* way : {"Ctrl+V", "Shift+Insert", "edit menu", "drop"}) {
    for (QLineEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
      for (QLineEdit* any : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) any->clear();
      box->setFocus();
      PasteInto(box, QString::fromLatin1(way));
      const QByteArray where = QByteArray(way) + " into " + box->objectName().toLatin1();
      if (box == Form1->Edit1) {
        QVERIFY2(Form1->Edit1->text() == edit1, where);
        QVERIFY2(Form1->Edit2->text() == list, where);
      } else {
        QVERIFY2(box->text() == firstLine, where);
      }
    }
  }
}

// A box the user works in alone forgets its undo history once it holds more than its
// bound, just before the next change: the text, caret and selection stay, and that
// change can still be undone. Below the bound, undo goes back as far as Qt's does.
void TestForm1::undoHistoryBounded() {
  TEdit* box = Form1->Edit2;
  box->setFocus();
  const QString full(box->maxLength(), QChar(u'А'));
  // Each paste over the whole box adds a step for every character it removes and inserts.
  const int pastes = int(TEdit::MaxUndoCharacters / (2 * full.size())) + 1;
  for (int i = 0; i < pastes; ++i) {
    QApplication::clipboard()->setText(i % 2 ? full : QString(full).replace(u'А', u'Б'));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  }
  const QString text = box->text();
  QVERIFY(box->isUndoAvailable());
  box->setSelection(200, -50);          // the caret at the selection's start
  QTest::keyClick(box, Qt::Key_Shift);  // a key that changes nothing: the history goes
  QVERIFY(!box->isUndoAvailable());
  QCOMPARE(box->text(), text);
  QCOMPARE(box->selectionStart(), 150);
  QCOMPARE(box->selectedText().size(), 50);
  QCOMPARE(box->cursorPosition(), 150);
  QTest::keyClick(box, Qt::Key_Delete);
  QCOMPARE(box->text().size(), text.size() - 50);
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(box->text(), text);
}

// Qt's own texts, such as the edit boxes' menu, speak Russian in every locale: Qt's
// menu, and the one the box shows with Qt's texts.
void TestForm1::standardTextsInRussian() {
  const std::unique_ptr<QMenu> standard(Form1->Edit2->createStandardContextMenu());
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                          Form1->Edit2->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(Form1->Edit2, &event);
  const QPointer<QMenu> shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(shown);
  for (const QMenu* menu : {standard.get(), shown.data()}) {
    int items = 0;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++items;
      const QString text = action->text().section(u'\t', 0, 0);
      QVERIFY2(std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
               qPrintable(text));
    }
    QCOMPARE(items, 7);  // undo, redo, cut, copy, paste, delete, select all
  }
  shown->close();
}

// A character with no Windows-1251 byte reaches the logic as '?'; the box
// keeps it when the prefix comes back unchanged.
void TestForm1::charactersOutsideTheCodePage() {
  Type(Form1->Edit1, U("日М"));
  QCOMPARE(Form1->Edit1->text(), U("日М"));
  QCOMPARE(Form1->Edit2->text(), StateList(U("?М"), {}));
  QVERIFY(Form1->Edit2->text().startsWith(U("?МА, ?МБ")));

  Form1->Edit1->clear();
  Type(Form1->Edit1, U("αβ"));  // no letters: the prefix is empty
  QVERIFY(Form1->Edit1->text().isEmpty());
  QCOMPARE(Form1->Edit2->text().size(), 82);
}

void TestForm1::togglesRunTheCycle() {
  Type(Form1->Edit1, U("МО"));
  QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
  QCOMPARE(Form1->Edit1->text(), U("мо"));
  QCOMPARE(Form1->Edit2->text(), StateList(U("мо"), {true, false}));
  QCOMPARE(Form1->Edit3->text(), PrivateList(U("МО"), {}));
  QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
  QCOMPARE(Form1->Edit1->text(), U("МО"));

  Form1->CheckBox2->setFocus();
  QTest::keyClick(Form1->CheckBox2, Qt::Key_Space);
  QVERIFY(Form1->CheckBox2->isChecked());
  QCOMPARE(Form1->Edit1->text(), U("МО"));
  QCOMPARE(Form1->Edit2->text(), StateList(U("МО"), {false, true}));
  QVERIFY(!Form1->Edit3->text().contains(QLatin1Char(',')));

  // Over a short text a toggle empties both lists and changes nothing else.
  Form1->Edit1->setFocus();
  QTest::keyClick(Form1->Edit1, Qt::Key_End);
  QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
  QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
  QCOMPARE(Form1->Edit1->text(), U("М"));
  QVERIFY(Form1->Edit2->text().isEmpty() && Form1->Edit3->text().isEmpty());
}

void TestForm1::outputBoxesTriggerNothing() {
  Type(Form1->Edit1, U("МО"));
  const QString list = Form1->Edit3->text();
  Type(Form1->Edit2, U("xyz"));
  QCOMPARE(Form1->Edit1->text(), U("МО"));
  QCOMPARE(Form1->Edit3->text(), list);
  QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);  // the next cycle replaces it
  QCOMPARE(Form1->Edit2->text(), StateList(U("МО"), {false, true}));
}

// Tab goes round the layout's tab order from Edit1 and back to it, Shift+Tab the
// other way: every control that takes the focus is there, in its place.
void TestForm1::tabOrderAndSelection() {
  Type(Form1->Edit1, U("МО"));
  const QStringList order = FormLayout("TForm1").TabOrder;
  QCOMPARE(order.value(0), U("Edit1"));
  QCOMPARE(order.value(1), U("Edit2"));
  const auto focused = [] {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  };
  for (qsizetype i = 1; i <= order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), order[i % order.size()]);
  }
  for (qsizetype i = order.size() - 1; i >= 1; --i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), order[i]);
  }
  QCOMPARE(QApplication::focusWidget(), Form1->Edit2);  // entered from the keyboard
  QCOMPARE(Form1->Edit2->selectedText(), Form1->Edit2->text());
  QTest::mouseClick(Form1->Edit3, Qt::LeftButton, {}, QPoint(40, 10));  // entered by mouse
  QCOMPARE(QApplication::focusWidget(), Form1->Edit3);
  QVERIFY(!Form1->Edit3->hasSelectedText());
  QVERIFY(Form1->Edit3->createStandardContextMenu() != nullptr);
}

// In a list, Ctrl+Right and Ctrl+Left go from entry to entry (the separator is no
// word of its own), with Shift taking what they pass into the selection; Ctrl+Home
// and Ctrl+End go to the ends; Ctrl+Delete takes one entry away.
void TestForm1::keysStepByEntries_data() {
  QTest::addColumn<bool>("noCommas");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("to");
  QTest::addColumn<int>("selected");
  const int ctrl = Qt::ControlModifier, shift = Qt::ControlModifier | Qt::ShiftModifier;
  const int end = 28 * 3 + 27 * 2;  // МОА, МОБ, ... МОЯ
  const auto row = [](const char* name) { return &QTest::newRow(name); };
  *row("Ctrl+Right from the start") << false << 0 << int(Qt::Key_Right) << ctrl << 5 << 0;
  *row("Ctrl+Right inside an entry") << false << 1 << int(Qt::Key_Right) << ctrl << 5 << 0;
  *row("Ctrl+Right on the separator") << false << 3 << int(Qt::Key_Right) << ctrl << 5 << 0;
  *row("Ctrl+Right from the last entry")
      << false << end - 3 << int(Qt::Key_Right) << ctrl << end << 0;
  *row("Ctrl+Right at the end") << false << end << int(Qt::Key_Right) << ctrl << end << 0;
  *row("Ctrl+Right without commas") << true << 0 << int(Qt::Key_Right) << ctrl << 4 << 0;
  *row("Ctrl+Left from an entry's start") << false << 5 << int(Qt::Key_Left) << ctrl << 0 << 0;
  *row("Ctrl+Left inside an entry") << false << 7 << int(Qt::Key_Left) << ctrl << 5 << 0;
  *row("Ctrl+Left on the separator") << false << 4 << int(Qt::Key_Left) << ctrl << 0 << 0;
  *row("Ctrl+Left at the start") << false << 0 << int(Qt::Key_Left) << ctrl << 0 << 0;
  *row("Ctrl+Shift+Right") << false << 0 << int(Qt::Key_Right) << shift << 5 << 5;
  *row("Ctrl+Shift+Left") << false << 10 << int(Qt::Key_Left) << shift << 5 << 5;
  *row("Ctrl+Home") << false << 70 << int(Qt::Key_Home) << ctrl << 0 << 0;
  *row("Ctrl+End") << false << 3 << int(Qt::Key_End) << ctrl << end << 0;
  *row("Ctrl+Shift+End") << false << 3 << int(Qt::Key_End) << shift << end << end - 3;
}

void TestForm1::keysStepByEntries() {
  QFETCH(bool, noCommas);
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, to);
  QFETCH(int, selected);
  if (noCommas) Form1->CheckBox2->click();
  Type(Form1->Edit1, U("мо"));
  QLineEdit* list = Form1->Edit2;
  list->setFocus();
  list->setCursorPosition(from);
  QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(list->cursorPosition(), to);
  QCOMPARE(int(list->selectedText().size()), selected);
  QCOMPARE(list->text(), StateList(U("МО"), {false, noCommas}));

  list->setCursorPosition(0);
  QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(list->text(), StateList(U("МО"), {false, noCommas}).mid(noCommas ? 4 : 5));
}

// The edit menu opens by Shift+F10 as by the Menu key, on its first item that can be
// chosen; its items' captions carry no key, which each has as its shortcut.
void TestForm1::editMenuByKeys() {
  Type(Form1->Edit1, U("мо"));
  QTest::keyClick(Form1->Edit1, Qt::Key_Tab);  // the list entered, its text selected
  for (const bool byF10 : {true, false}) {
    if (byF10) {
      QTest::keyClick(Form1->Edit2, Qt::Key_F10, Qt::ShiftModifier);
    } else {
      QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            Form1->Edit2->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(Form1->Edit2, &key);
    }
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->shortcut(), QKeySequence(QKeySequence::Cut));
    for (const QAction* action : menu->actions())
      QVERIFY2(!action->text().contains(u'\t'), qPrintable(action->text()));
    menu->close();
  }
}

// A screen reader finds the window as a frame named by its title, and each box named:
// the prefix box by its label, the lists by their frames' captions.
void TestForm1::screenReadersReadNamesAndRoles() {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), Form1->windowTitle());
  const struct {
    QWidget* box;
    QString name;
  } boxes[] = {{Form1->Edit1, U("Первые две буквы серии:")},
               {Form1->Edit2, Form1->GroupBox3->title().trimmed()},
               {Form1->Edit3, Form1->GroupBox2->title().trimmed()}};
  for (const auto& [box, name] : boxes) {
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box);
    QVERIFY(text);
    QCOMPARE(text->role(), QAccessible::EditableText);
    QCOMPARE(text->text(QAccessible::Name), name);
  }
  QVERIFY(Form1->GroupBox3->title().trimmed().startsWith(U("Автомобильные серии")));
  QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Button2)->text(QAccessible::Name),
           U("О программе"));
}

// Every offset of every box, the end included, with every boundary, gets its answer:
// a piece of the text that holds the offset (Qt's own answer for the word at the
// end offset never comes). What a reader writes is checked as typing is.
void TestForm1::screenReadersReadEveryOffset() {
  const QAccessible::TextBoundaryType boundaries[] = {
      QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
      QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
  QLineEdit* boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
  for (const QString& typed : {QString(), U("мо")}) {
    Type(Form1->Edit1, typed);
    for (QLineEdit* box : boxes) {
      QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
      QVERIFY(text);
      const QString all = box->text();
      const int length = int(all.size());
      QCOMPARE(text->characterCount(), length);
      for (const auto boundary : boundaries) {
        for (int offset = 0; offset <= length; ++offset) {
          const QString where = QStringLiteral("%1 at %2, boundary %3")
                                    .arg(box->objectName())
                                    .arg(offset)
                                    .arg(int(boundary));
          int start = -1, end = -1;
          const QString at = text->textAtOffset(offset, boundary, &start, &end);
          QVERIFY2(0 <= start && start <= end && end <= length, qPrintable(where));
          QVERIFY2(at == all.mid(start, end - start), qPrintable(where));
          QVERIFY2(offset == length ? end == length : start <= offset && offset < end,
                   qPrintable(where));
          int before = -1, beforeEnd = -1, after = -1, afterEnd = -1;
          text->textBeforeOffset(offset, boundary, &before, &beforeEnd);
          text->textAfterOffset(offset, boundary, &after, &afterEnd);
          QVERIFY2(0 <= before && beforeEnd <= qMax(start, 0), qPrintable(where));
          QVERIFY2(after >= end && afterEnd <= length, qPrintable(where));
        }
      }
    }
  }

  // The pieces a reader hears moving through a list.
  QAccessibleTextInterface* list =
      QAccessible::queryAccessibleInterface(Form1->Edit2)->textInterface();
  const int end = int(Form1->Edit2->text().size());
  const struct {
    int offset;
    QAccessible::TextBoundaryType boundary;
    int which;  // -1 before, 0 at, 1 after
    QString text;
  } pieces[] = {
      {0, QAccessible::WordBoundary, 0, U("МОА, ")},
      {3, QAccessible::WordBoundary, 0, U("МОА, ")},
      {0, QAccessible::WordBoundary, 1, U("МОБ, ")},
      {5, QAccessible::WordBoundary, -1, U("МОА, ")},
      {end, QAccessible::WordBoundary, 0, U("МОЯ")},
      {end, QAccessible::WordBoundary, 1, QString()},
      {end, QAccessible::CharBoundary, 0, QString()},
      {end, QAccessible::CharBoundary, -1, U("Я")},
      {0, QAccessible::CharBoundary, -1, QString()},
      {7, QAccessible::LineBoundary, 0, Form1->Edit2->text()},
  };
  for (const auto& piece : pieces) {
    int start = -1, stop = -1;
    const QString got =
        piece.which < 0   ? list->textBeforeOffset(piece.offset, piece.boundary, &start, &stop)
        : piece.which > 0 ? list->textAfterOffset(piece.offset, piece.boundary, &start, &stop)
                          : list->textAtOffset(piece.offset, piece.boundary, &start, &stop);
    QCOMPARE(got, piece.text);
  }

  // Written by a reader: within the box's length and its first line, and the cycle runs.
  QAccessibleEditableTextInterface* prefix =
      QAccessible::queryAccessibleInterface(Form1->Edit1)->editableTextInterface();
  QVERIFY(prefix);
  prefix->replaceText(0, 2, U("ка\nб"));
  QCOMPARE(Form1->Edit1->text(), U("КА"));
  QCOMPARE(Form1->Edit2->text(), StateList(U("КА"), {}));
  prefix->deleteText(1, 2);
  QCOMPARE(Form1->Edit1->text(), U("К"));
  QCOMPARE(Form1->Edit2->text(), QString());
}

// A cycle that changes the lists tells a screen reader how, once, through a
// notification that shows anew; one that leaves them as they were says nothing.
void TestForm1::screenReadersHearTheListsChange() {
  auto* announcer = Form1->findChild<TAnnouncer*>();
  QVERIFY(announcer);
  QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
  QCOMPARE(notification->role(), QAccessible::Notification);
  QVERIFY(!notification->state().focusable);
  int shown = 0;
  struct TShows : QObject {
    int* Count;
    explicit TShows(int* count) : Count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++*Count;
      return false;
    }
  } shows(&shown);
  announcer->installEventFilter(&shows);

  const QString counts =
      U("%1 государственных и %2 частных серий ").arg(StateSeriesCount).arg(PrivateSeriesCount);
  const auto type = [](const char* text) { return [text] { Type(Form1->Edit1, U(text)); }; };
  const auto key = [](Qt::Key k) { return [k] { QTest::keyClick(Form1->Edit1, k); }; };
  const struct {
    std::function<void()> action;
    QString said;  // none: nothing new is said
  } steps[] = {
      {type("м"), QString()},
      {type("о"), counts + U("для МО")},
      {[] { Form1->CheckBox1->click(); }, counts + U("для мо")},
      {[] { Form1->CheckBox2->click(); }, counts + U("для мо")},
      {key(Qt::Key_Backspace), U("Списки очищены: в поле одна буква, а нужны две")},
      {key(Qt::Key_Backspace), QString()},
      {[] { Form1->CheckBox2->click(); }, QString()},
      {type("12"), counts + U("из одних букв")},
      {type("б"), U("Списки очищены: в поле одна буква, а нужны две")},
      {key(Qt::Key_Backspace), QString()},
      {type("кю"), counts + U("для кю")},
  };
  for (const auto& step : steps) {
    const int before = shown;
    const QString last = Form1->ListsMessage();
    step.action();
    if (step.said.isEmpty()) {
      QCOMPARE(shown, before);
      QCOMPARE(Form1->ListsMessage(), last);
    } else {
      QCOMPARE(shown, before + 1);
      QCOMPARE(Form1->ListsMessage(), step.said);
      QCOMPARE(notification->text(QAccessible::Name), step.said);
      QVERIFY(announcer->isVisible());
    }
  }
  QVERIFY(announcer->size().isEmpty());
}

namespace {

QPalette PaletteOf(std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours) {
  QPalette palette;
  for (const auto& [role, colour] : colours) palette.setColor(role, colour);
  return palette;
}

// The colour that stands out most from `ground` among the pixels of `area`.
QColor Strongest(const QImage& image, const QRect& area, const QColor& ground) {
  QColor strongest = ground;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ContrastRatio(image.pixelColor(x, y), ground) > ContrastRatio(strongest, ground))
        strongest = image.pixelColor(x, y);
  return strongest;
}

// The colour most pixels of `area` have: a text's ground.
QColor Commonest(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb commonest = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(commonest)) commonest = it.key();
  return QColor::fromRgb(commonest);
}

// Whether a row of the picture is, across most of its width, drawn in colours that
// stand out from `ground` by 3:1: an underline.
bool Underlined(const QImage& image, const QColor& ground) {
  for (int y = image.height() / 2; y < image.height(); ++y) {
    int drawn = 0;
    for (int x = 0; x < image.width(); ++x)
      drawn += ContrastRatio(image.pixelColor(x, y), ground) >= 3;
    if (drawn >= image.width() * 4 / 5) return true;
  }
  return false;
}

}  // namespace

Q_DECLARE_METATYPE(QPalette)

// The desktop's palettes: Qt's own light one, a dark one as qt6ct's "darker" scheme has
// it, and a black high-contrast one.
void TestForm1::partsStandOutInEveryPalette_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::newRow("default") << QApplication::palette();
  QTest::newRow("dark") << PaletteOf({{QPalette::WindowText, QColor(0xffffff)},
                                      {QPalette::Button, QColor(0x424245)},
                                      {QPalette::Light, QColor(0x979797)},
                                      {QPalette::Midlight, QColor(0x5e5c5b)},
                                      {QPalette::Dark, QColor(0x302f2e)},
                                      {QPalette::Mid, QColor(0x4a4949)},
                                      {QPalette::Text, QColor(0xffffff)},
                                      {QPalette::ButtonText, QColor(0xffffff)},
                                      {QPalette::Base, QColor(0x3d3d3d)},
                                      {QPalette::Window, QColor(0x222020)},
                                      {QPalette::Shadow, QColor(0xe7e4e0)},
                                      {QPalette::Highlight, QColor(0x12608a)},
                                      {QPalette::HighlightedText, QColor(0xf9f9f9)},
                                      {QPalette::Link, QColor(0x0986d3)}});
  QTest::newRow("high contrast") << PaletteOf({{QPalette::Window, QColor(Qt::black)},
                                               {QPalette::WindowText, QColor(Qt::white)},
                                               {QPalette::Base, QColor(Qt::black)},
                                               {QPalette::Text, QColor(Qt::white)},
                                               {QPalette::Button, QColor(Qt::black)},
                                               {QPalette::ButtonText, QColor(Qt::white)},
                                               {QPalette::Light, QColor(Qt::white)},
                                               {QPalette::Mid, QColor(0x40, 0x40, 0x40)},
                                               {QPalette::Dark, QColor(0x30, 0x30, 0x30)},
                                               {QPalette::Highlight, QColor(0x1a, 0x3b, 0x6f)},
                                               {QPalette::Link, QColor(Qt::yellow)}});
}

// Measured on the drawn controls in each palette: check-box squares, box borders and
// every focus indicator stand out from what surrounds them by 3:1, and a focused box's
// border from an unfocused one's; selected text reads at 4.5:1; the About window's
// links read at 4.5:1 and are underlined, in the layout's blue where it reads and
// in the palette's link colour where it does not, with their shadow only on a light face.
void TestForm1::partsStandOutInEveryPalette() {
  QFETCH(QPalette, palette);
  const QPalette before = QApplication::palette();
  QApplication::setPalette(palette);
  QCoreApplication::processEvents();
  const QPalette& shown = QApplication::palette();  // as the program keeps it readable
  const QColor window = shown.color(QPalette::Window);
  Type(Form1->Edit1, U("мо"));
  QVERIFY(Activate(Form1));

  const auto pixel = [](QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); };
  const auto focused = [](QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    return w->grab().toImage();
  };
  const auto unfocused = [](QWidget* w) {
    Form1->CheckBox2->setFocus();
    return w->grab().toImage();
  };
  const auto box = [](const QImage& image, int x) { return QPoint(x, image.height() / 2); };
  const struct {
    const char* part;
    double least;
    std::function<double()> measured;
  } parts[] = {
      {"check box square", 3,
       [&] {
         QStyleOptionButton option;
         option.initFrom(Form1->CheckBox1);
         const QRect square = Form1->CheckBox1->style()->subElementRect(
             QStyle::SE_CheckBoxIndicator, &option, Form1->CheckBox1);
         return ContrastRatio(pixel(Form1->CheckBox1, QPoint(square.left(), square.center().y())),
                              window);
       }},
      {"check box focus frame", 3,
       [&] {
         const QImage image = focused(Form1->CheckBox1);
         QStyleOptionButton option;
         option.initFrom(Form1->CheckBox1);
         option.text = Form1->CheckBox1->text();
         const QRect frame = Form1->CheckBox1->style()->subElementRect(QStyle::SE_CheckBoxFocusRect,
                                                                       &option, Form1->CheckBox1);
         return ContrastRatio(image.pixelColor(frame.left(), frame.center().y()), window);
       }},
      {"list border", 3,
       [&] {
         const QImage image = unfocused(Form1->Edit2);
         return ContrastRatio(image.pixelColor(box(image, 0)), window);
       }},
      {"focused box border, on the window and the box", 3,
       [&] {
         const QImage image = focused(Form1->Edit2);
         const QColor base = shown.color(QPalette::Base);
         return std::min({ContrastRatio(image.pixelColor(box(image, 0)), window),
                          ContrastRatio(image.pixelColor(box(image, 1)), base)});
       }},
      {"focused box against an unfocused one", 3,
       [&] {
         const QImage on = focused(Form1->Edit2), off = unfocused(Form1->Edit2);
         return std::min(ContrastRatio(on.pixelColor(box(on, 0)), off.pixelColor(box(off, 0))),
                         ContrastRatio(on.pixelColor(box(on, 1)), off.pixelColor(box(off, 1))));
       }},
      {"push button focus, on the button and against the unfocused", 3,
       [&] {
         const QImage on = focused(Form1->Button2), off = unfocused(Form1->Button2);
         const QPoint ring(3, on.height() / 2), face(6, on.height() / 2);
         return std::min(ContrastRatio(on.pixelColor(ring), on.pixelColor(face)),
                         ContrastRatio(on.pixelColor(ring), off.pixelColor(ring)));
       }},
      {"selected text", 4.5,
       [&] {
         const QImage image = focused(Form1->Edit1);  // entered by the keyboard: all selected
         if (!Form1->Edit1->hasSelectedText()) return 0.0;
         // The selected pair, short of the caret after it.
         const int caret = Form1->Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
         const QRect text = QRect(QPoint(3, 3), QPoint(caret - 3, image.height() - 4));
         const QColor selection = Commonest(image, text);
         return ContrastRatio(Strongest(image, text, selection), selection);
       }},
      {"link text, underlined", 4.5,
       [&] {
         Form1->Button2->click();
         if (!QTest::qWaitForWindowExposed(Form2)) return 0.0;
         const QImage image = Form2->RxLabel7->grab().toImage();
         const bool underline =
             Underlined(image, window) && !Underlined(Form2->RxLabel5->grab().toImage(), window);
         const QColor text = Strongest(image, image.rect(), window);
         // The layout's blue where it reads, and the shadow only on a light face.
         const bool light = palette == before;
         bool blue = false, shadow = false;
         for (int y = 0; y < image.height(); ++y)
           for (int x = 0; x < image.width(); ++x) {
             blue = blue || image.pixelColor(x, y) == QColor(0, 0, 255);
             shadow = shadow || image.pixelColor(x, y) == shown.color(QPalette::Light);
           }
         return underline && blue == light && shadow == light ? ContrastRatio(text, window) : 0.0;
       }},
      {"link focus frame", 3,
       [&] {
         if (!Activate(Form2)) return 0.0;
         const QImage image = focused(Form2->RxLabel7);
         return ContrastRatio(image.pixelColor(0, image.height() / 2), window);
       }},
  };
  for (const auto& part : parts) {
    const double measured = part.measured();
    QVERIFY2(measured >= part.least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                    .arg(QLatin1String(part.part), window.name())
                                                    .arg(measured, 0, 'f', 2)));
  }
  QApplication::setPalette(before);
}

void TestForm1::mnemonicsAndEnter() {
  // Alt+п from the prefix box shows the About window.
  Type(Form1->Edit1, U("п"), Qt::AltModifier);
  QTRY_VERIFY(Form2->isVisible());  // a mnemonic clicks after a short animation
  Form2->hide();

  // Alone, "п" is typed into an edit box ...
  QVERIFY(Activate(Form1));
  Form1->Edit1->setFocus();
  Type(Form1->Edit1, U("п"));
  QCOMPARE(Form1->Edit1->text(), U("п"));
  QVERIFY(!Form2->isVisible());
  // ... and presses About while a button or check box has the focus.
  Form1->CheckBox1->setFocus();
  Type(Form1->CheckBox1, U("п"));
  QVERIFY(Form2->isVisible());
  QVERIFY(!Form1->CheckBox1->isChecked());
  Form2->hide();

  QVERIFY(Activate(Form1));
  Form1->Button2->setFocus();
  QTest::keyClick(Form1->Button2, Qt::Key_Return);
  QVERIFY(Form2->isVisible());
}

void TestForm1::aboutShowsOneWindow() {
  const int windows = int(QApplication::topLevelWidgets().size());
  QTest::mouseClick(Form1->Button2, Qt::LeftButton);
  QVERIFY(Form2->isVisible());
  QTRY_COMPARE(QApplication::activeWindow(), Form2);
  QVERIFY(Activate(Form1));
  QTest::mouseClick(Form1->Button2, Qt::LeftButton);  // raises and activates the same one
  QTRY_COMPARE(QApplication::activeWindow(), Form2);
  QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
  // A window of its own, which window managers keep above no other.
  QCOMPARE(Form2->parentWidget(), nullptr);
  QCOMPARE(Form2->windowType(), Qt::Window);
  QCOMPARE(Form2->windowHandle()->transientParent(), nullptr);
}

void TestForm1::exitCodes_data() {
  QTest::addColumn<int>("way");
  QTest::newRow("Exit button") << 0;
  QTest::newRow("Alt+х") << 1;
  QTest::newRow("close box") << 2;
  QTest::newRow("close while About shows") << 3;
  QTest::newRow("terminate signal") << 4;
  QTest::newRow("Exit while About shows") << 5;
}

void TestForm1::exitCodes() {
  QFETCH(int, way);
  const int code = RunLoop([way] {
    switch (way) {
      case 0:
        QTest::mouseClick(Form1->Button3, Qt::LeftButton);
        break;
      case 1:
        Type(Form1->Edit1, U("х"), Qt::AltModifier);
        break;
      case 2:
        Form1->close();
        break;
      case 3:
        Form1->Button2->click();
        Form1->close();
        break;
      case 4:
        ::raise(SIGTERM);
        break;
      case 5:
        Form1->Button2->click();
        Form1->Button3->click();
        break;
    }
  });
  QCOMPARE(code, 0);
  // Closing the About window alone never ends the program.
  QCOMPARE(RunLoop([] {
             Form1->Button2->click();
             Form2->close();
             QTimer::singleShot(50, qApp, [] { QCoreApplication::exit(7); });
           }),
           7);
}

LARVIKS_GUI_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
