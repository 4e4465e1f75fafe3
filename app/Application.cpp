#include "app/Application.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QTranslator>
#include <exception>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#include "gui/Cp1251.h"
#include "gui/Picture.h"

QString ExceptionBoxText(const QString& message) {
  constexpr unsigned char FullStop = 0x2E;
  if (!message.isEmpty() && Cp1251Code(message.back().unicode()) > FullStop)
    return message + QLatin1Char('.');
  return message;
}

namespace {

#ifdef Q_OS_UNIX
int SignalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
}
#endif

// The key under which QPixmap caches a picture it has read from `file`.
QString PixmapCacheKey(const QFileInfo& file) {
  QString key = QStringLiteral("qt_pixmap") + file.absoluteFilePath();
  // Each number's bytes in memory order, each byte low digit first, as Qt writes them.
  const auto hex = [&key](auto value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) {
      key += QLatin1Char("0123456789abcdef"[bytes[i] & 0xF]);
      key += QLatin1Char("0123456789abcdef"[bytes[i] >> 4]);
    }
  };
  hex(static_cast<quint32>(file.lastModified().toSecsSinceEpoch()));
  hex(static_cast<quint64>(file.size()));
  hex(quint32{0});  // a pixmap, not a bitmap
  return key;
}

// The picture from which Qt's Fusion style draws group box frames.
QString FusionGroupBoxPicture() {
  return QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The layouts name the Windows fonts; these are metric-compatible with them.
  for (const auto& [windows, standIn] :
       {std::pair{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        std::pair{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}}) {
    QFont::insertSubstitution(windows, standIn);
    if (!QFontDatabase::hasFamily(windows)) StandIns_.insert(windows, standIn);
  }
  LoadQtTexts();
  // The program's icon, MAINICON, on every window (the layouts name none: Qt's
  // reader would load its ICO plugin for it).
  setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(QStringLiteral(":/MAINICON.ico")))));
  ReadStylePictures();
  // Only closing the main form ends the program, whatever else is showing.
  setQuitOnLastWindowClosed(false);
  WatchTerminationSignals();
}

TApplication::~TApplication() {
  // The last created first: the About window goes before the main window.
  while (!Forms_.empty()) Forms_.pop_back();
}

// Qt's own texts (edit menus, message box buttons) in Russian, whatever the locale.
// Debian ships Qt Base's catalogue alone; windeployqt merges it into qt_ru. Without
// either the program still runs, in English.
void TApplication::LoadQtTexts() {
  auto* texts = new QTranslator(this);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* name : {"qtbase_ru", "qt_ru"}) {
    if (texts->load(QString::fromLatin1(name), folder)) {
      installTranslator(texts);
      return;
    }
  }
  delete texts;
}

// Fusion draws every group box frame from a picture of its own, which QPixmap
// would read only after loading every image plugin. Read here with its format
// named, it waits in the pixmap cache under the key QPixmap looks for; were Qt to
// change that key, Fusion would only read the file itself, as before.
void TApplication::ReadStylePictures() {
  if (style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
  const QFileInfo file(FusionGroupBoxPicture());
  QImageReader reader(file.filePath(), "png");
  reader.setAutoDetectImageFormat(false);
  const QImage picture = reader.read();
  if (!picture.isNull()) QPixmapCache::insert(PixmapCacheKey(file), QPixmap::fromImage(picture));
}

int TApplication::Run() {
  if (MainForm_) MainForm_->show();
  return exec();
}

// Logging off or shutting down sends SIGTERM or SIGHUP: end as Exit does.
// Windows ends the session through Qt itself.
void TApplication::WatchTerminationSignals() {
#ifdef Q_OS_UNIX
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [] {
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(SignalPipe[0], &byte, 1);
    Terminate();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A signal ignored at start (nohup, a background job) stays ignored.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
#endif
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  if (Building_ && event->type() == QEvent::FontChange && receiver->isWidgetType())
    TakeLayoutFont(static_cast<QWidget*>(receiver));
  try {
    if (DialogKey(receiver, event)) return true;
    const bool handled = QApplication::notify(receiver, event);
    if (receiver == MainForm_ && event->type() == QEvent::Close && event->isAccepted()) Terminate();
    if (receiver == MainForm_ && event->type() == QEvent::WindowStateChange) FollowMainForm();
    return handled;
  } catch (const std::exception& error) {
    ShowException(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowException(QStringLiteral("Неизвестная ошибка"));
  }
  return true;
}

// A font that a layout sets, as it is set. One whose family the system lacks
// becomes its stand-in at once: asked for a missing family, Qt would look up
// fallbacks for it (costly) before it tries the substitute. The window's own
// font becomes the application font until the form is built.
void TApplication::TakeLayoutFont(QWidget* widget) {
  const QFont font = widget->font();
  if (const auto standIn = StandIns_.constFind(font.family()); standIn != StandIns_.cend()) {
    QFont replaced = font;
    replaced.setFamilies({*standIn});
    widget->setFont(replaced);  // its own change comes back here
    return;
  }
  if (widget->isWindow() && !FormFontIsApplicationFont_) {
    FormFontIsApplicationFont_ = true;
    setFont(font);
  }
}

// The program minimises as a whole: the other forms showing go with the main
// form and come back with it.
void TApplication::FollowMainForm() {
  if (MainForm_->isMinimized()) {
    for (const auto& form : Forms_) {
      if (form.get() == MainForm_ || !form->isVisible() || form->isMinimized()) continue;
      form->showMinimized();
      MinimisedWithMain_.push_back(form.get());
    }
    return;
  }
  for (QWidget* form : MinimisedWithMain_)
    if (form->isVisible()) form->showNormal();
  MinimisedWithMain_.clear();
}

void TApplication::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, Title_, ExceptionBoxText(message), QMessageBox::Ok,
                  activeWindow());
  box.exec();
}

// Enter presses a focused push button, and a mnemonic letter typed alone
// presses its button while a button or check box has the focus.
bool TApplication::DialogKey(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* focused = qobject_cast<QAbstractButton*>(receiver);
  if (!focused || !focused->hasFocus()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (mods != Qt::NoModifier) return false;

  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    auto* button = qobject_cast<QPushButton*>(focused);
    if (!button) return false;
    button->click();
    return true;
  }
  const QString text = key->text();
  if (text.size() != 1 || !text[0].isLetterOrNumber()) return false;
  // The same key that Alt with this letter would be, as Qt reads a caption's '&'.
  const QKeySequence withAlt(QKeyCombination(Qt::ALT, Qt::Key(text[0].toUpper().unicode())));
  for (QAbstractButton* button : focused->window()->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->isEnabled() &&
        QKeySequence::mnemonic(button->text()) == withAlt) {
      button->click();
      return true;
    }
  }
  return false;
}
