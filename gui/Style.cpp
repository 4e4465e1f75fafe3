#include "gui/Style.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <utility>

QRect GroupBoxCaption(const QGroupBox* box) {
  if (box->title().isEmpty()) return {};
  QStyleOptionGroupBox caption;
  caption.initFrom(box);
  caption.text = box->title();
  caption.textAlignment = box->alignment();
  caption.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &caption, QStyle::SC_GroupBoxLabel,
                                      box);
}

TFormStyle::TFormStyle(const QString& base) : QProxyStyle(base) {}

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  if (element != PE_FrameGroupBox || !box) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame's top edge runs through the middle of the caption's first line, and
  // stops short of the caption on either side.
  const QRect whole = box->rect();
  const int top = option->fontMetrics.height() / 2 - 1;
  int gapStart = 0, gapEnd = -1;
  if (!box->title().isEmpty()) {
    const QRect label = GroupBoxCaption(box);
    gapStart = label.left();
    gapEnd = label.right();
  }
  const QRect dark(whole.left(), top, whole.width() - 1, whole.height() - top - 1);
  const QRect light = dark.translated(1, 1);
  painter->save();
  for (const auto& [rect, role] :
       {std::pair{light, QPalette::Light}, std::pair{dark, QPalette::Mid}}) {
    painter->setPen(option->palette.color(role));
    if (gapEnd < gapStart) {
      painter->drawLine(rect.topLeft(), rect.topRight());
    } else {
      painter->drawLine(rect.topLeft(), QPoint(gapStart - 1, rect.top()));
      painter->drawLine(QPoint(gapEnd + 1, rect.top()), rect.topRight());
    }
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
  }
  painter->restore();
}
