#include "gui/RxLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "gui/Style.h"

namespace {

constexpr int ShadowSize = 1;
// Text against its background, as WCAG asks of normal text.
constexpr double TextContrast = 4.5;

// What a screen reader is told of a label: its caption once (the shadow is no
// text), and for a link its address and an action that clicks it. A plain label is
// a piece of its window's text, a paragraph of what the window reads out whole.
class TRxLabelAccessible : public QAccessibleWidget {
 public:
  explicit TRxLabelAccessible(TRxLabel* label)
      : QAccessibleWidget(label, label->IsLink() ? QAccessible::Link : QAccessible::Paragraph) {}

  TRxLabel* Label() const { return static_cast<TRxLabel*>(widget()); }

  QAccessible::Role role() const override {
    return Label()->IsLink() ? QAccessible::Link : QAccessible::Paragraph;
  }

  // A link whose caption is its address says it once.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Label()->text();
    if (t == QAccessible::Description)
      return Label()->Address() == Label()->text() ? QString() : Label()->Address();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (Label()->IsLink()) {
      s.linked = true;
      s.focusable = true;
    }
    return s;
  }

  QStringList actionNames() const override {
    if (!Label()->IsLink()) return {};
    return {pressAction(), setFocusAction()};
  }

  void doAction(const QString& action) override {
    if (action == pressAction() && Label()->IsLink())
      emit Label()->Click();
    else
      QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* RxLabelInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TRxLabel") && object && object->isWidgetType())
    return new TRxLabelAccessible(static_cast<TRxLabel*>(object));
  return nullptr;
}

}  // namespace

TRxLabel::TRxLabel(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(RxLabelInterface), true);
  (void)accessible;
}

void TRxLabel::setText(const QString& text) {
  Text_ = text;
  FitToCaption();
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void TRxLabel::SetAddress(const QString& address) {
  Address_ = address;
  setFocusPolicy(IsLink() ? Qt::TabFocus : Qt::NoFocus);
  setToolTip(address);
  if (IsLink())
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

QSize TRxLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(Text_) + ShadowSize, metrics.height() + ShadowSize};
}

// Measured only once the label is about to be seen: a hidden window's labels
// cost nothing at start-up.
void TRxLabel::FitToCaption() {
  Fitted_ = isVisible();
  if (Fitted_) resize(sizeHint());
}

void TRxLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) FitToCaption();
  QWidget::changeEvent(event);
}

void TRxLabel::showEvent(QShowEvent* event) {
  if (!Fitted_) FitToCaption();
  QWidget::showEvent(event);
}

// The layout's colour (a link's blue) where it reads on the window's face; on a dark
// or high-contrast face, where it does not, a link takes the palette's link colour and
// a label the palette's text colour, each made to read there. A link is underlined,
// as the desktop shows links, which tells it from the text beside it in any colours.
// The shadow is a highlight above dark text on a light face; on a dark face it would
// smear the text, and is left out.
void TRxLabel::paintEvent(QPaintEvent*) {
  // No background of its own: the label shows what lies behind it.
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Window);
  QColor text = palette().color(QPalette::WindowText);
  if (ContrastRatio(text, face) < TextContrast) {
    const QPalette& system = QGuiApplication::palette();
    text = Contrasting(system.color(IsLink() ? QPalette::Link : QPalette::WindowText), face,
                       TextContrast);
  }
  if (IsLink()) {
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
  }
  const int baseline = ShadowSize + QFontMetrics(font()).ascent();
  if (text.lightnessF() < face.lightnessF()) {
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(0, baseline - ShadowSize, Text_);
  }
  painter.setPen(text);
  painter.drawText(ShadowSize, baseline, Text_);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void TRxLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pressed_ = true;
  QWidget::mousePressEvent(event);
}

void TRxLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      event->button() == Qt::LeftButton && Pressed_ && rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) Pressed_ = false;
  if (click) emit Click();
  QWidget::mouseReleaseEvent(event);
}

void TRxLabel::keyPressEvent(QKeyEvent* event) {
  const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
  if (IsLink() && press && !event->isAutoRepeat() &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    emit Click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
