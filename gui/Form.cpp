#include "gui/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "gui/Reflow.h"
#include "gui/Style.h"

namespace {

// A form is a window to a screen reader (a frame, named by its title), not the
// plain filler Qt makes of a top-level QWidget.
QAccessibleInterface* FormInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TForm") && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

// Kept between a control and what it must not reach as the form narrows.
constexpr int Clearance = 8;

bool Among(const std::vector<QWidget*>& widgets, const QObject* object) {
  return std::find(widgets.begin(), widgets.end(), object) != widgets.end();
}

int RightOf(const QWidget* w) { return w->x() + w->width(); }

// The narrowest a frame or box may become: a frame's caption stays whole, with a
// little of its line after it.
int Narrowest(const QWidget* w) {
  if (const auto* box = qobject_cast<const QGroupBox*>(w); box && !box->title().isEmpty())
    return GroupBoxCaption(box).right() + 1 + 2;
  return w->minimumSizeHint().width();
}

}  // namespace

TForm::TForm(TFramePlace firstPlace, QWidget* parent)
    : QWidget(parent), FirstPlace_(std::move(firstPlace)) {
  static const bool accessible = (QAccessible::installFactory(FormInterface), true);
  (void)accessible;
  FirstPlace_.Fit = [this](QSize room) { FitTo(room); };
}

TForm::~TForm() = default;

void TForm::FollowRightEdge(std::vector<QWidget*> narrowing, std::vector<QWidget*> moving) {
  Narrowing_ = std::move(narrowing);
  Moving_ = std::move(moving);
}

// Narrowing the lists is enough where it is enough; else the controls are laid out
// anew in the room, with the rows as far apart as the layout sets them, or closer; and
// where even that is too tall (or the form has no way to lay itself out anew), the
// form scrolls in the room.
void TForm::FitTo(QSize room) {
  if (Fitted_ || !Frame_) return;
  Fitted_ = true;
  if (width() <= room.width() && height() <= room.height()) return;
  if (width() > room.width()) Narrow(room.width());
  if (width() <= room.width() && height() <= room.height()) return;
  QSize content = size();
  if (Reflow_ && width() > room.width()) {
    const QSize margins = Designed_ - DesignedFrame_;
    setFixedSize(Designed_);
    for (const bool tight : {false, true}) {
      content = QSize(room.width(),
                      Reflow_->LayOut(room.width() - margins.width(), tight) + margins.height());
      if (content.height() <= room.height()) {
        setFixedSize(content);
        return;
      }
    }
    // Still too tall: it scrolls down, as wide as the room less the scroll bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    content = QSize(room.width() - bar,
                    Reflow_->LayOut(room.width() - bar - margins.width(), true) + margins.height());
  }
  ScrollIn(content, room);
}

// Labels, buttons and check boxes stay whole: a frame narrows no further than its
// caption needs and than the controls that stay inside it allow, and a control that
// moves stops short of those beside it. The lists are one-line boxes that scroll.
void TForm::Narrow(int room) {
  int most = width() - room;
  if (most <= 0 || (Narrowing_.empty() && Moving_.empty())) return;
  const auto staying = [this](const QObject* object) -> const QWidget* {
    const auto* w = qobject_cast<const QWidget*>(object);
    return w && !w->isWindow() && !Among(Narrowing_, w) && !Among(Moving_, w) ? w : nullptr;
  };
  for (const QWidget* frame : Narrowing_) {
    most = std::min(most, frame->width() - Narrowest(frame));
    for (const QObject* child : frame->children())
      if (const QWidget* inside = staying(child))
        most = std::min(most, frame->width() - Clearance - RightOf(inside));
  }
  for (const QWidget* mover : Moving_) {
    most = std::min(most, mover->x() - Clearance);
    for (const QObject* sibling : mover->parentWidget()->children()) {
      const QWidget* beside = staying(sibling);
      if (!beside || beside->y() >= mover->y() + mover->height() ||
          mover->y() >= beside->y() + beside->height() || RightOf(beside) > mover->x())
        continue;
      most = std::min(most, mover->x() - Clearance - RightOf(beside));
    }
  }
  if (most <= 0) return;
  for (QWidget* frame : Narrowing_) frame->resize(frame->width() - most, frame->height());
  for (QWidget* mover : Moving_) mover->move(mover->x() - most, mover->y());
  setFixedSize(width() - most, height());
}

// The form's controls, as laid out, in a scrolled area that fills the room; a scroll
// bar only where the controls reach past it, and the focused control kept in sight.
void TForm::ScrollIn(QSize content, QSize room) {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool across = content.width() > room.width();
  const bool down = content.height() > room.height() - (across ? bar : 0);
  across = content.width() > room.width() - (down ? bar : 0);
  const QSize size(std::min(room.width(), content.width() + (down ? bar : 0)),
                   std::min(room.height(), content.height() + (across ? bar : 0)));
  auto* inside = new QWidget;
  inside->resize(content);
  const QPoint at = Frame_->pos();
  Frame_->setParent(inside);
  Frame_->move(at);
  Frame_->show();
  Scrolled_ = new QScrollArea(this);
  Scrolled_->setFrameShape(QFrame::NoFrame);
  Scrolled_->setFocusPolicy(Qt::NoFocus);  // the controls take the focus, not their view
  Scrolled_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Scrolled_->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Scrolled_->setWidget(inside);
  Scrolled_->setGeometry(QRect(QPoint(), size));
  setFixedSize(size);
  // The whole control, not only its caret, which is all Qt's own following shows of a box.
  connect(qApp, &QApplication::focusChanged, Scrolled_, [this](QWidget*, QWidget* now) {
    if (!now || !Scrolled_->widget()->isAncestorOf(now)) return;
    const QRect place(now->mapTo(Scrolled_->widget(), QPoint()), now->size());
    constexpr int Margin = 4;
    Scrolled_->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + Margin,
                             place.height() / 2 + Margin);
  });
}

void TForm::LayoutDone(QWidget* frame) {
  Frame_ = frame;
  Designed_ = size();
  DesignedFrame_ = frame->size();
  if (!Narrowing_.empty() || !Moving_.empty()) {
    std::vector<QWidget*> stretching;
    for (QWidget* w : Narrowing_)
      if (w != frame) stretching.push_back(w);
    Reflow_ = std::make_unique<TReflow>(frame, stretching, Moving_);
  }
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
