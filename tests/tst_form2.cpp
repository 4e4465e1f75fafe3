#include <QAccessible>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>

#include "gui/Picture.h"
#include "gui/RxLabel.h"
#include "resources/AboutSettings.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Layout.h"

// Calls `seen` at the first paint event of the object it filters.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> seen) : Seen_(std::move(seen)) {}
  bool Seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !Seen) {
      // Set before the call, so a paint triggered from inside the callback cannot run it a second
      // time.
      Seen = true;
      Seen_();
    }
    // False passes every event on, the paint included, so the filtered object behaves as usual.
    return false;
  }

 private:
  std::function<void()> Seen_;
};

class TestForm2 : public QObject {
  Q_OBJECT
 public slots:
  // QDesktopServices calls this by name through the meta-object, so it must stay a slot. It is
  // public because Qt Test runs private slots without arguments as tests.
  void Opened(const QUrl& url) { Requests << url; }

 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();

  void shownHiddenAtStartAndFixed();
  void aboutButtonShowsRaisesOneInstance();
  void closingKeepsTheNativeWindow();
  void minimisesWithTheMainWindow();
  void keysThatHide_data();
  void keysThatHide();
  void escapeAndMovesStay();
  void links_data();
  void links();
  void clicksThatOpenNothing();
  void pictureShowsItsLeftColumns();
  void picturesReadAsQtReadsThem_data();
  void picturesReadAsQtReadsThem();
  void squareIconsReadAsQtReadsThem();
  void firstShownAsIfBuiltAtOnce();
  void labelsFitTheirCaptions();
  void labelsShowWhatLiesBehind();
  void rxLabelDrawsShadowAndKeepsArrow();
  void linksByKeyboard();
  void screenReadersReadLinks();

 private:
  // Addresses opened since the last clear, in order and with repeats. Comparing the whole list
  // catches a doubled request as well as a wrong one.
  QList<QUrl> Requests;
};

void TestForm2::initTestCase() {
  // Each scheme needs its own handler. An address with a scheme not listed here would go to the
  // desktop and never reach Requests.
  for (const char* scheme : {"https", "http", "file"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Opened");
}

void TestForm2::cleanupTestCase() {
  // The handlers name this object as receiver, so the list of schemes must match the one in
  // initTestCase for none to be left behind.
  for (const char* scheme : {"https", "http", "file"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestForm2::init() {
  // Qt Test calls this before each test function and again before each row of a data-driven one,
  // so no row sees the requests of the row before.
  ResetForms();
  Requests.clear();
}

void TestForm2::shownHiddenAtStartAndFixed() {
  QVERIFY(!Form2->isVisible());
  QCOMPARE(Form2->windowTitle(), U("О программе..."));
  QCOMPARE(Form2->size(), QSize(442, 327));
  // Equal minimum and maximum sizes are what make the window impossible to resize.
  QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
  const Qt::WindowFlags flags = Form2->windowFlags();
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  // The caption is joined from two adjacent literals, so LARVIKS_VERSION has to expand to a string
  // literal.
  QCOMPARE(Form2->Label1->text(), U("Ларвикс, версия " LARVIKS_VERSION));
  QVERIFY(Form2->Label6->text().endsWith(U("работы над ")));
}

void TestForm2::aboutButtonShowsRaisesOneInstance() {
  QTest::mouseClick(Form1->Button2, Qt::LeftButton);
  QVERIFY(Form2->isVisible());
  // At its place, moved in only as far as the screen needs (this one is 800 wide).
  const QRect room = Form2->screen()->availableGeometry();
  const QRect frame = Form2->frameGeometry();
  QCOMPARE(frame.y(), 295);
  // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 799 a frame 442
  // wide could start no further right than 799 + 1 - 442 = 358, so 358 is expected instead of 400.
  QCOMPARE(frame.x(), std::min(400, room.right() + 1 - frame.width()));
  QVERIFY(room.contains(frame));
  // Activation arrives from the window system through the event loop, so it is polled for rather
  // than read once.
  QTRY_COMPARE(QApplication::activeWindow(), Form2);
  QCOMPARE(QApplication::focusWidget(), Form2->Button1);
  QVERIFY(Form1->isVisible());  // the main window stays usable meanwhile

  // Kept to prove that the second click raises this same object. The main window is activated in
  // between, otherwise the About window would still be active and the check would prove nothing.
  QWidget* const first = Form2;
  QVERIFY(Activate(Form1));
  Form1->Button2->click();
  QTRY_COMPARE(QApplication::activeWindow(), first);
  // topLevelWidgets() lists hidden windows too, so a second instance that was built but not shown
  // would also be counted.
  const QWidgetList windows = QApplication::topLevelWidgets();
  QCOMPARE(std::count_if(windows.begin(), windows.end(),
                         [](QWidget* w) { return qobject_cast<TForm2*>(w) != nullptr; }),
           1);
}

// Closing only hides: the same native window comes back, where it was.
void TestForm2::closingKeepsTheNativeWindow() {
  Form1->Button2->click();
  // Both the QWindow pointer and the native id are compared, since a QWindow can stay while its
  // native window is recreated under a new id.
  const WId before = Form2->winId();
  const QWindow* window = Form2->windowHandle();
  Form2->close();
  QVERIFY(!Form2->isVisible());
  Form1->Button2->click();
  QCOMPARE(Form2->windowHandle(), window);
  QCOMPARE(Form2->winId(), before);
  // The Close button is a second way to hide the window and must keep the native window just as
  // close() does.
  Form2->Button1->click();
  Form1->Button2->click();
  QCOMPARE(Form2->winId(), before);
}

// Minimising the main window takes the About window with it, and restoring
// brings both back; the About button brings back one minimised alone.
void TestForm2::minimisesWithTheMainWindow() {
  Form1->Button2->click();
  Form1->showMinimized();
  // Window state changes come back through the event loop, so each step waits for its state before
  // the next begins.
  QTRY_VERIFY(Form2->isMinimized());
  Form1->showNormal();
  QTRY_VERIFY(!Form2->isMinimized());
  QVERIFY(Form2->isVisible());

  Form2->hide();  // a hidden About window stays hidden
  Form1->showMinimized();
  // With the About window hidden, only the main window's state can show that minimising and
  // restoring have really happened. Without these waits the last check could pass before anything
  // had reacted.
  QTRY_VERIFY(Form1->isMinimized());
  Form1->showNormal();
  QTRY_VERIFY(!Form1->isMinimized());
  QVERIFY(!Form2->isVisible());

  Form1->Button2->click();
  Form2->showMinimized();
  QTRY_VERIFY(Form2->isMinimized());
  Form1->Button2->click();
  QTRY_VERIFY(!Form2->isMinimized());
}

// Each of these hides the window and nothing else.
void TestForm2::keysThatHide_data() {
  QTest::addColumn<QString>("how");
  // The text is both the row's name and its value, and keysThatHide compares it literally. A row
  // that matches no branch there does nothing, and fails because the window stays visible.
  for (const char* how : {"click", "enter", "space", "letter alone", "alt+letter", "close box"})
    QTest::newRow(how) << QString::fromLatin1(how);
}

void TestForm2::keysThatHide() {
  QFETCH(QString, how);
  Form1->Button2->click();
  // Waiting for focus on the button also proves that opening the window puts the focus there,
  // before a key is sent.
  QTRY_COMPARE(QApplication::focusWidget(), Form2->Button1);
  QPushButton* close = Form2->Button1;
  if (how == "click") QTest::mouseClick(close, Qt::LeftButton);
  if (how == "enter") QTest::keyClick(close, Qt::Key_Return);
  if (how == "space") QTest::keyClick(close, Qt::Key_Space);
  if (how == "letter alone") Type(close, U("з"));
  if (how == "alt+letter") Type(close, U("З"), Qt::AltModifier);
  if (how == "close box") Form2->close();
  QTRY_VERIFY(!Form2->isVisible());
  QVERIFY(Form1->isVisible());
}

void TestForm2::escapeAndMovesStay() {
  Form1->Button2->click();
  QTRY_COMPARE(QApplication::focusWidget(), Form2->Button1);
  QTest::keyClick(Form2->Button1, Qt::Key_Escape);
  // Nothing can be polled for when nothing should happen, so the event loop gets 50 ms in which a
  // delayed hide would show itself.
  QTest::qWait(50);
  QVERIFY(Form2->isVisible());

  // The position before the move is kept so that the window can be put back at the end.
  const QPoint place = Form2->pos();
  Form2->move(120, 80);  // where the user left it, it comes back
  Form2->Button1->click();
  QVERIFY(!Form2->isVisible());
  Form1->Button2->click();
  QCOMPARE(Form2->pos(), QPoint(120, 80));
  Form2->move(place);
}

void TestForm2::links_data() {
  // Holds the object name, which links() passes to findChild, so renaming a label object breaks
  // its row.
  QTest::addColumn<QString>("label");
  QTest::addColumn<QUrl>("address");
  QTest::newRow("program page") << "RxLabel1" << QUrl(U(AboutSettings::PageUrl));
  QTest::newRow("forum") << "RxLabel4" << QUrl(U(AboutSettings::ForumUrl));
  QTest::newRow("greeted site") << "RxLabel6" << QUrl(U(AboutSettings::GreetingUrl));
  QTest::newRow("web site") << "RxLabel7" << QUrl(U(AboutSettings::SiteUrl));
}

// One request per click, of the label's fixed address; the window stays.
void TestForm2::links() {
  QFETCH(QString, label);
  QFETCH(QUrl, address);
  Form1->Button2->click();
  auto* link = Form2->findChild<TRxLabel*>(label);
  QVERIFY(link);
  QTest::mouseClick(link, Qt::LeftButton);
  // Compared straight after the click with no waiting, so the address must have been handed over
  // by the time mouseClick returns.
  QCOMPARE(Requests, QList<QUrl>{address});
  QTest::mouseClick(link, Qt::LeftButton);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  QCOMPARE(Requests, (QList<QUrl>{address, address}));
  QVERIFY(Form2->isVisible());
  // This label shows its address as its caption; the other rows have captions that need not match.
  if (label == "RxLabel1") QCOMPARE(link->text(), address.toString());
}

void TestForm2::clicksThatOpenNothing() {
  Form1->Button2->click();
  // The list type is spelled out because the pointers have different classes, from which no common
  // type would be deduced.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Form2->Label1, Form2->Label3, Form2->Image1, Form2->RxLabel2,
                                       Form2->RxLabel3, Form2->RxLabel5})
    QTest::mouseClick(w, Qt::LeftButton);
  // Only a left press and release inside a link label is a click.
  QTest::mouseClick(Form2->RxLabel7, Qt::RightButton);
  QTest::mousePress(Form2->RxLabel7, Qt::LeftButton);
  // The point is relative to the label, so (-5, -5) lies outside its top left corner: a press
  // inside followed by a release outside must count as no click.
  QTest::mouseRelease(Form2->RxLabel7, Qt::LeftButton, {}, QPoint(-5, -5));
  QVERIFY(Requests.isEmpty());
  QVERIFY(Form2->isVisible());
}

void TestForm2::pictureShowsItsLeftColumns() {
  const QImage picture(QStringLiteral(":/Image1.bmp"));
  QCOMPARE(picture.size(), QSize(125, 59));
  // The label is 4 pixels narrower than the 125-pixel picture, so columns 121 to 124 are cut off
  // and nothing is scaled.
  QCOMPARE(Form2->Image1->size(), QSize(121, 59));
  Form1->Button2->click();
  // Both sides are brought to one format because images of different formats may compare unequal
  // even with the same colours. The sizes match only at a device pixel ratio of 1.
  const QImage shown = Form2->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown, picture.copy(0, 0, 121, 59).convertToFormat(QImage::Format_RGB32));
  QCOMPARE(Form2->Image1->parentWidget(), Form2->Panel1);
  QCOMPARE(Form2->Image1->pos(), QPoint(6, 6));
}

namespace {

// Gives an empty array when the resource cannot be opened.
QByteArray Resource(const char* path) {
  QFile file(QString::fromLatin1(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the value at the offset as four bytes, lowest first, the order BMP and ICO files use:
// 40000 is 0x9C40 and becomes 40 9C 00 00. The array is taken by value, so the caller's bytes stay
// as they were. All four bytes from the offset on must lie inside the array.
QByteArray Patched(QByteArray bytes, qsizetype at, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i) & 0xFF);
  return bytes;
}

// The reference result. A failed read gives a null image, which stays null through the conversion
// and has size 0 by 0.
QImage ReadByQt(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  // Without this Qt could pick another reader from the content, and a damaged file would no longer
  // be tested against the named format.
  reader.setAutoDetectImageFormat(false);
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// The program's own pictures read pixel for pixel as Qt's readers read them; a
// damaged or other kind of file is left to Qt's reader, never read past its end.
void TestForm2::picturesReadAsQtReadsThem_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QByteArray>("format");
  // True compares every pixel, false only the size. It marks files whose pixel data is complete,
  // even if their header was patched.
  QTest::addColumn<bool>("whole");
  const QByteArray bmp = Resource(":/Image1.bmp");
  const QByteArray ico = Resource(":/MAINICON.ico");
  QTest::newRow("the picture") << bmp << QByteArray("bmp") << true;
  QTest::newRow("the icon") << ico << QByteArray("ico") << true;
  QTest::newRow("the square icons, 32-bit") << Resource(":/icons.ico") << QByteArray("ico") << true;
  // A BMP starts with a 14-byte file header followed by its info header, so 30 bytes end inside
  // the second.
  QTest::newRow("bmp cut in its header") << bmp.left(30) << QByteArray("bmp") << false;
  QTest::newRow("bmp cut in its rows") << bmp.left(bmp.size() - 100) << QByteArray("bmp") << false;
  // Offset 10 holds where the rows start. The value is close to the 32-bit limit: adding only 16
  // in 32 bits wraps to 0, so a careless bounds check would accept it.
  QTest::newRow("bmp rows past its end")
      << Patched(bmp, 10, 0xFFFFFFF0) << QByteArray("bmp") << false;
  // Offsets 18 and 22 hold width and height. 40000 by 40000 is 1.6 billion pixels, and at 4 bytes
  // each 6.4 billion bytes, more than 32 bits can count.
  QTest::newRow("bmp huge") << Patched(Patched(bmp, 18, 40000), 22, 40000) << QByteArray("bmp")
                            << false;
  // A negative height means the first stored row is the top one. The picture is 59 rows high, so
  // -59 keeps its size and only turns it over.
  QTest::newRow("bmp rows top-down") << Patched(bmp, 22, quint32(-59)) << QByteArray("bmp") << true;
  // The bit depth at offset 28 takes two bytes; the patch writes four, so it also zeroes the lower
  // half of the compression field after it.
  QTest::newRow("bmp 32-bit") << Patched(bmp, 28, 32) << QByteArray("bmp") << false;
  // The bytes 01 00 00 00 at offset 2 keep the type as icon and set the image count that follows
  // to 0.
  QTest::newRow("ico with no image") << Patched(ico, 2, 0x00000001) << QByteArray("ico") << false;
  // The first directory entry starts at 6 and its image offset 12 bytes later, at 18. The value is
  // the largest signed 32-bit number, so adding any length overflows an int.
  QTest::newRow("ico image past its end")
      << Patched(ico, 18, 0x7FFFFFFF) << QByteArray("ico") << false;
  QTest::newRow("ico cut in its mask") << ico.left(ico.size() - 20) << QByteArray("ico") << false;
  // A single entry ends at 6 + 16 = 22, where the image header starts, and its height is 8 bytes
  // in. An icon's height counts colour rows and mask rows together, so an odd one such as 55
  // cannot be halved.
  QTest::newRow("ico odd height") << Patched(ico, 22 + 8, 55) << QByteArray("ico") << false;
  // It has the right first two letters but only 13 bytes, one short of the file header.
  QTest::newRow("not a picture") << QByteArray("BM not really") << QByteArray("bmp") << false;
  QTest::newRow("empty") << QByteArray() << QByteArray("ico") << false;
}

void TestForm2::picturesReadAsQtReadsThem() {
  QFETCH(QByteArray, bytes);
  QFETCH(QByteArray, format);
  QFETCH(bool, whole);
  const QImage read = ReadPicture(bytes, format.constData()).convertToFormat(QImage::Format_ARGB32);
  const QImage byQt = ReadByQt(bytes, format.constData());
  // Qt leaves unset what a cut file lacks: only whole pictures compare pixel for pixel.
  if (whole) QCOMPARE(read, byQt);
  // Checked for damaged files too, so both readers must agree on whether there is an image and how
  // large it is.
  QCOMPARE(read.size(), byQt.size());
}

// Every square icon, with its alpha, as Qt's reader reads it, in the file's order.
void TestForm2::squareIconsReadAsQtReadsThem() {
  const QList<QImage> ours = ReadPictures(QStringLiteral(":/icons.ico"));
  // Checked first, since the loop indexes four entries.
  QCOMPARE(ours.size(), 4);
  QBuffer buffer;
  buffer.setData(Resource(":/icons.ico"));
  QImageReader reader(&buffer, "ico");
  reader.setAutoDetectImageFormat(false);
  for (int i = 0; i < 4; ++i) {
    const int side = QList<int>{16, 32, 48, 64}[i];
    QCOMPARE(ours[i].size(), QSize(side, side));
    const QImage qts = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(ours[i].convertToFormat(QImage::Format_ARGB32), qts);
    // A clear corner and a solid centre prove that the file's alpha is really exercised; two
    // readers that both dropped it would still agree with each other.
    QCOMPARE(qAlpha(qts.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(qts.pixel(side / 2, side / 2)), 255);
    // Moves to the next picture in the file, so reading and the index advance together.
    reader.jumpToNextImage();
  }
}

// Start-up builds the About window hidden and measures nothing; when it first
// shows, before its first paint, it is as one built and measured at once: each
// label's place and size, and every pixel.
void TestForm2::firstShownAsIfBuiltAtOnce() {
  const std::unique_ptr<TForm2> lazy = App().BuildForm<TForm2>();
  const std::unique_ptr<TForm2> eager = App().BuildForm<TForm2>();
  for (QLabel* label : eager->GroupBox1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    label->resize(label->sizeHint());
  for (TRxLabel* label : eager->findChildren<TRxLabel*>()) label->resize(label->sizeHint());
  eager->Image1->setPixmap(QPixmap(QStringLiteral(":/Image1.bmp")));

  const auto labels = [](QWidget* form) {
    QList<QRect> places;
    for (QWidget* w : form->findChildren<QWidget*>())
      if (qobject_cast<QLabel*>(w) || qobject_cast<TRxLabel*>(w)) places << w->geometry();
    return places;
  };
  QList<QRect> atFirstPaint;
  bool pictureAtFirstPaint = false;
  FirstPaint spy([&] {
    atFirstPaint = labels(lazy.get());
    pictureAtFirstPaint = !lazy->Image1->pixmap().isNull();
  });
  lazy->installEventFilter(&spy);
  lazy->show();
  eager->show();
  QVERIFY(QTest::qWaitForWindowExposed(lazy.get()) && QTest::qWaitForWindowExposed(eager.get()));
  QTRY_VERIFY(spy.Seen);
  QCOMPARE(atFirstPaint, labels(eager.get()));
  QVERIFY(pictureAtFirstPaint);
  // Whichever showed last has the focus on its button, and draws it.
  for (TForm2* form : {lazy.get(), eager.get()}) form->Button1->clearFocus();
  QCOMPARE(lazy->grab().toImage(), eager->grab().toImage());
}

// Every control stands where the layout puts it, and labels take the width of their text.
void TestForm2::labelsFitTheirCaptions() {
  Form1->Button2->click();
  for (const TLayoutControl& control : FormLayout("TForm2").Controls) {
    QWidget* w = Form2->findChild<QWidget*>(control.Name);
    QVERIFY2(w, qPrintable(control.Name));
    QCOMPARE(w->x(), control.Place.x());
    QCOMPARE(w->y(), control.Place.y());
  }
  for (TRxLabel* rx : Form2->findChildren<TRxLabel*>()) {
    const QFontMetrics m(rx->font());
    QCOMPARE(rx->width(), m.horizontalAdvance(rx->text()) + 1);
    QCOMPARE(rx->height(), m.height() + 1);
    QVERIFY2(rx->geometry().right() < Form2->GroupBox1->width(), qPrintable(rx->objectName()));
  }
  for (QLabel* label : Form2->GroupBox1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    QVERIFY2(label->geometry().right() < Form2->GroupBox1->width(),
             qPrintable(label->objectName()));
  }
  QCOMPARE(QFontInfo(Form2->Label1->font()).pixelSize(), 16);
  QCOMPARE(QFontInfo(Form2->Label2->font()).pixelSize(), 13);
  QCOMPARE(QFontInfo(Form2->RxLabel4->font()).pixelSize(), 11);
  QVERIFY(QFontInfo(Form2->RxLabel4->font()).bold());
  QCOMPARE(Form2->RxLabel4->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// No label shows as a box of its own: an empty corner inside it has the colour
// just above it, where the frame's inside shows.
void TestForm2::labelsShowWhatLiesBehind() {
  Form1->Button2->click();
  const QImage window = Form2->grab().toImage();
  for (QWidget* label : {static_cast<QWidget*>(Form2->Label8), static_cast<QWidget*>(Form2->Label4),
                         static_cast<QWidget*>(Form2->RxLabel5)}) {
    // The grab covers the whole window, so the label's corner is mapped into window coordinates. A
    // label at (16, 40) compares the pixels (16, 40) and (16, 39).
    const QPoint corner = label->mapTo(Form2, QPoint(0, 0));
    QCOMPARE(window.pixelColor(corner), window.pixelColor(corner - QPoint(0, 1)));
  }
}

void TestForm2::rxLabelDrawsShadowAndKeepsArrow() {
  Form1->Button2->click();
  TRxLabel* label = Form2->RxLabel7;
  const QImage image = label->grab().toImage();
  const QPalette& p = label->palette();
  // Smoothed glyph edges have mixed colours, so one exact pixel of each colour is enough. The test
  // needs the palette's Light and WindowText to differ.
  bool shadow = false, text = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      shadow |= image.pixelColor(x, y) == p.color(QPalette::Light);
      text |= image.pixelColor(x, y) == p.color(QPalette::WindowText);
    }
  }
  QVERIFY(shadow && text);
  // The last pixel is touched by neither text nor shadow and must show the plain window colour.
  QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), p.color(QPalette::Window));
  QVERIFY(!label->testAttribute(Qt::WA_Hover));
  // Plain labels keep the arrow; links show a hand and their address.
  for (TRxLabel* plain : {Form2->RxLabel2, Form2->RxLabel3, Form2->RxLabel5}) {
    QCOMPARE(plain->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(plain->toolTip().isEmpty());
    QCOMPARE(plain->focusPolicy(), Qt::NoFocus);
  }
  for (TRxLabel* link : {Form2->RxLabel1, Form2->RxLabel4, Form2->RxLabel6, Form2->RxLabel7}) {
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->toolTip(), link->Address());
  }
}

// After the window's own Close button, Tab reaches the links in the layout's order
// and comes back to the button; Enter or Space on a link opens its address, and a
// focused link shows its focus.
void TestForm2::linksByKeyboard() {
  Form1->Button2->click();
  QVERIFY(Activate(Form2));
  Form2->Button1->setFocus();
  const QStringList order = FormLayout("TForm2").TabOrder;
  QCOMPARE(order.value(0), U("Button1"));
  for (qsizetype i = 1; i <= order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), order[i % order.size()]);
  }
  QTest::keyClick(Form2->Button1, Qt::Key_Tab);
  auto* site = qobject_cast<TRxLabel*>(QApplication::focusWidget());
  QCOMPARE(site, Form2->RxLabel7);
  const QImage focused = site->grab().toImage();
  Form2->Button1->setFocus();
  QVERIFY(site->grab().toImage() != focused);
  site->setFocus();
  QTest::keyClick(site, Qt::Key_Return);
  QTest::keyClick(site, Qt::Key_Space);
  QTest::keyClick(site, Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(Requests, QList<QUrl>(3, QUrl(U(AboutSettings::SiteUrl))));
  QTest::keyClick(site, Qt::Key_A);
  QTest::keyClick(site, Qt::Key_Return, Qt::ControlModifier);
  QCOMPARE(Requests.size(), 3);
  QVERIFY(Form2->isVisible());
  // Closed with a link focused, it opens again on its own button.
  Form2->close();
  QVERIFY(Activate(Form1));
  Form1->Button2->click();
  QTRY_COMPARE(QApplication::focusWidget(), Form2->Button1);
}

// A screen reader reads a dialog named by its title, and its text as it opens, whole,
// from its description: every label and link in reading order, each address once (a
// reader reading a dialog's labels itself leaves out links and short labels). Each
// link by its caption, with its address as description where the caption is not the
// address, and an action that opens it; labels as paragraphs of that text, the
// picture by its name.
void TestForm2::screenReadersReadLinks() {
  Form1->Button2->click();
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form2);
  QCOMPARE(window->role(), QAccessible::Dialog);
  QCOMPARE(window->text(QAccessible::Name), U("О программе..."));
  const QString page = U(AboutSettings::PageUrl);
  const QString expected =
      U("Ларвикс, версия " LARVIKS_VERSION "\n") + U(AboutSettings::CreditLine) +
      U("\nПрограмма генерирует последовательности\nномерных знаков стандартов 1959-77гг.\n"
        "Может существенно помочь при составлении\n"
        "баз данных, он-лайн проектов и т.п. Написана мной для облегчения работы над\n"
        "сайтом ") +
      U(AboutSettings::SiteName) + U("\nПривет всем номерникам с ") + U(AboutSettings::ForumName) +
      U(" и") + U(AboutSettings::GreetingName) + U("\nСтраничка программы -\n") + page;
  const QString description = window->text(QAccessible::Description);
  QCOMPARE(description, expected);
  QCOMPARE(description.count(page), 1);
  const struct {
    TRxLabel* label;
    const char* address;
  } links[] = {{Form2->RxLabel1, AboutSettings::PageUrl},
               {Form2->RxLabel4, AboutSettings::ForumUrl},
               {Form2->RxLabel6, AboutSettings::GreetingUrl},
               {Form2->RxLabel7, AboutSettings::SiteUrl}};
  for (const auto& [label, address] : links) {
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), label->text());
    QCOMPARE(link->text(QAccessible::Description),
             label->text() == U(address) ? QString() : U(address));
    QVERIFY(link->state().focusable);
    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    Requests.clear();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Requests, QList<QUrl>{QUrl(U(address))});
  }
  for (QWidget* piece : std::initializer_list<QWidget*>{
           Form2->RxLabel2, Form2->RxLabel3, Form2->RxLabel5, Form2->Label1, Form2->Label8}) {
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(piece);
    QCOMPARE(text->role(), QAccessible::Paragraph);
    QVERIFY(description.contains(text->text(QAccessible::Name).trimmed()));
    QVERIFY(!text->actionInterface() || text->actionInterface()->actionNames().isEmpty());
  }
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Form2->Image1);
  QCOMPARE(picture->role(), QAccessible::Graphic);
  QVERIFY(!picture->text(QAccessible::Name).isEmpty());
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
LARVIKS_GUI_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
