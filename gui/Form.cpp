#include "gui/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

// A form is a window to a screen reader (a frame, named by its title), not the
// plain filler Qt makes of a top-level QWidget.
QAccessibleInterface* FormInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TForm") && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

}  // namespace

TForm::TForm(TFramePlace firstPlace, QWidget* parent) : QWidget(parent), FirstPlace_(firstPlace) {
  static const bool accessible = (QAccessible::installFactory(FormInterface), true);
  (void)accessible;
}

void TForm::LayoutDone() {
  RequestFrame(this);
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    winId();
    connect(windowHandle(), &QWindow::windowStateChanged, this, &TForm::WindowStateAsked);
    windowHandle()->installEventFilter(this);
  }
}

void TForm::setVisible(bool visible) {
  if (visible && Waiting_) return;  // it shows once the window manager has answered
  if (visible && !Placed_) {
    Placed_ = true;
    Waiting_ = true;
    ShowPlaced(this, FirstPlace_, [this] {
      Waiting_ = false;
      QWidget::setVisible(true);
    });
    return;
  }
  if (!visible && Waiting_) {
    // Hidden before it ever showed: the next showing is the first.
    CancelShowing(this);
    Waiting_ = false;
    Placed_ = false;
  }
  QWidget::setVisible(visible);
}

// Asked to maximise (Qt's title bar does it at once): a window that cannot grow
// lets go of its size, so that it fills what the compositor configures rather than
// break the protocol; it goes back once the compositor has answered.
void TForm::WindowStateAsked(Qt::WindowState state) {
  const bool full = state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
  if (!full || !FixedSize_.isEmpty() || minimumSize() != maximumSize()) return;
  FixedSize_ = minimumSize();
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The compositor's answers, each reported to the native window whether or not it changes
// what the window already says: maximised, the window asks back to the normal state;
// normal again, it takes its size back.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::WindowStateChange &&
      event->spontaneous() && !FixedSize_.isEmpty()) {
    if (windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
      // Once the form has taken the state in as well.
      QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    } else {
      setFixedSize(FixedSize_);
      FixedSize_ = QSize();
    }
  }
  return QWidget::eventFilter(watched, event);
}
