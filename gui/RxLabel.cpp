#include "gui/RxLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int ShadowSize = 1;
}

TRxLabel::TRxLabel(QWidget* parent) : QWidget(parent) {}

void TRxLabel::setText(const QString& text) {
  Text_ = text;
  FitToCaption();
  update();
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

void TRxLabel::paintEvent(QPaintEvent*) {
  // No background of its own: the label shows what lies behind it.
  QPainter painter(this);
  const int baseline = ShadowSize + QFontMetrics(font()).ascent();
  painter.setPen(palette().color(QPalette::Light));
  painter.drawText(0, baseline - ShadowSize, Text_);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(ShadowSize, baseline, Text_);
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
