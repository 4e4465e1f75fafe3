#include "app/Application.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QTranslator>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#include "core/ExceptionText.h"
#include "gui/Guard.h"
#include "gui/Picture.h"
#include "gui/Style.h"

QString ExceptionBoxText(const QString& message) {
  return QString::fromStdU16String(ExceptionBoxText(message.toStdU16String()));
}

namespace {

#ifdef Q_OS_UNIX
int SignalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
}
#endif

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
  // The program's icon, MAINICON, on every window, with the square drawn ones that
  // window managers look for (the layouts name none: Qt's reader would load its
  // ICO plugin for it).
  QIcon icon(QPixmap::fromImage(ReadPicture(QStringLiteral(":/MAINICON.ico"))));
  for (const QImage& square : ReadPictures(QStringLiteral(":/icons.ico")))
    icon.addPixmap(QPixmap::fromImage(square));
  setWindowIcon(icon);
  setStyle(new TFormStyle(style()->name()));
  KeepSelectionReadable();
  SetExceptionReporter([this](const QString& message) { ShowException(message); });
  // Only closing the main form ends the program, whatever else is showing.
  setQuitOnLastWindowClosed(false);
  WatchTerminationSignals();
}

TApplication::~TApplication() {
  SetExceptionReporter(nullptr);  // a handler run while Qt ends must not reach this object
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

// What the application adds to the delivery of an event, each part under a guard of
// its own: no exception goes through Qt's event loop.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  if (Building_ && event->type() == QEvent::FontChange && receiver->isWidgetType())
    Guarded([&] { TakeLayoutFont(static_cast<QWidget*>(receiver)); });
  bool pressed = false;
  Guarded([&] { pressed = DialogKey(receiver, event); });
  if (pressed) return true;
  const bool handled = QApplication::notify(receiver, event);
  if (receiver == MainForm_ && event->type() == QEvent::Close && event->isAccepted()) Terminate();
  if (receiver == MainForm_ && event->type() == QEvent::WindowStateChange)
    Guarded([this] { FollowMainForm(); });
  return handled;
}

// Whatever palette the desktop or the user sets, selected text reads at 4.5:1 on
// its selection (Qt's own light palette has white on a blue of 3.7:1).
bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange)
    Guarded([this] { KeepSelectionReadable(); });
  return QApplication::event(event);
}

// Only the selection colour is set, and only where it must change: every other colour
// goes on following the desktop. Its own change comes back here and changes nothing.
void TApplication::KeepSelectionReadable() {
  const QPalette current = palette();
  const QPalette readable = WithReadableSelection(current);
  if (readable != current) setPalette(readable);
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
