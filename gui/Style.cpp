#include "gui/Style.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <cmath>
#include <utility>

int WrappedHeight(const QFontMetrics& metrics, const QString& caption, int width) {
  return metrics
      .boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption)
      .height();
}

namespace {

constexpr int CaptionFlags = Qt::AlignLeft | Qt::TextShowMnemonic;

int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  return metrics.size(Qt::TextShowMnemonic, caption).width();
}

// A group box's caption wraps where it would come closer than this to the box's right.
constexpr int CaptionEnd = 3;

// A wrapped caption's lines all start where its first word does: the spaces around
// it, which keep it off the frame's line, become an indent.
int CaptionIndent(const QFontMetrics& metrics, const QString& caption) {
  const QString words = caption.trimmed();
  return words.isEmpty() ? 0 : metrics.horizontalAdvance(caption.left(caption.indexOf(words)));
}

}  // namespace

QRect GroupBoxCaption(const QGroupBox* box) {
  if (box->title().isEmpty()) return {};
  QStyleOptionGroupBox caption;
  caption.initFrom(box);
  caption.text = box->title();
  caption.textAlignment = box->alignment();
  caption.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &caption, QStyle::SC_GroupBoxLabel, box);
}

namespace {

double Luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Non-text parts of a control against what lies around them; text against its ground.
constexpr double PartContrast = 3.0, TextContrast = 4.5;

QColor BorderColour(const QPalette& palette) {
  return Contrasting(palette.color(QPalette::Dark), palette.color(QPalette::Window), PartContrast);
}

double LeastRatio(const QColor& colour, std::initializer_list<QColor> backgrounds) {
  double least = 21;
  for (const QColor& b : backgrounds) least = std::min(least, ContrastRatio(colour, b));
  return least;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrasting(const QColor& preferred, const QColor& background, double ratio) {
  return Contrasting(preferred, {background}, ratio);
}

QColor Contrasting(const QColor& preferred, std::initializer_list<QColor> backgrounds,
                   double ratio) {
  if (LeastRatio(preferred, backgrounds) >= ratio) return preferred;
  // Mixed in whole steps of the channels, so that what is drawn is what was measured.
  const QColor from = preferred.toRgb();
  const auto mix = [&from](const QColor& extreme, double t) {
    const auto channel = [t](int a, int b) { return a + int(std::lround((b - a) * t)); };
    return QColor(channel(from.red(), extreme.red()), channel(from.green(), extreme.green()),
                  channel(from.blue(), extreme.blue()));
  };
  QColor best = preferred;
  double bestRatio = LeastRatio(preferred, backgrounds);
  for (int step = 1; step <= 20; ++step) {
    for (const QColor extreme : {QColor(Qt::black), QColor(Qt::white)}) {
      const QColor mixed = mix(extreme, step / 20.0);
      const double reached = LeastRatio(mixed, backgrounds);
      if (reached >= ratio) return mixed;
      if (reached > bestRatio) {
        best = mixed;
        bestRatio = reached;
      }
    }
  }
  return best;
}

QColor FocusColour(const QPalette& palette) {
  return Contrasting(palette.color(QPalette::Highlight),
                     {palette.color(QPalette::Window), palette.color(QPalette::Base),
                      palette.color(QPalette::Button), BorderColour(palette)},
                     PartContrast);
}

QPalette WithReadableSelection(QPalette palette) {
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor readable =
        Contrasting(highlight, palette.color(group, QPalette::HighlightedText), TextContrast);
    if (readable != highlight) palette.setColor(group, QPalette::Highlight, readable);
  }
  return palette;
}

TFormStyle::TFormStyle(const QString& base) : QProxyStyle(base) {}

QRect TFormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl sub, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || sub != SC_GroupBoxLabel || !box || box->text.isEmpty() ||
      rect.right() + CaptionEnd <= option->rect.right())
    return rect;
  // The caption's own margins kept, its text wrapped to what is left of the box.
  const int margins = rect.width() - CaptionWidth(box->fontMetrics, box->text) +
                      CaptionIndent(box->fontMetrics, box->text);
  const int width = option->rect.right() - CaptionEnd - rect.left() + 1;
  const int height = rect.height() - box->fontMetrics.height() +
                     WrappedHeight(box->fontMetrics, box->text.trimmed(), width - margins);
  return {rect.topLeft(), QSize(width, height)};
}

int TFormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
  if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget)) return 2;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect TFormStyle::subElementRect(SubElement element, const QStyleOption* option,
                                 const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element == SE_CheckBoxFocusRect && button && !button->text.isEmpty()) {
    const QRect room = QProxyStyle::subElementRect(SE_CheckBoxContents, option, widget);
    if (CaptionWidth(option->fontMetrics, button->text) > room.width()) {
      const QRect text = option->fontMetrics.boundingRect(
          room, CaptionFlags | Qt::AlignVCenter | Qt::TextWordWrap, button->text);
      return text.adjusted(-3, -2, 3, 2).intersected(option->rect);
    }
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

void TFormStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element == CE_CheckBoxLabel && button &&
      CaptionWidth(option->fontMetrics, button->text) > option->rect.width()) {
    drawItemText(painter, option->rect, CaptionFlags | Qt::AlignVCenter | Qt::TextWordWrap,
                 option->palette, option->state & State_Enabled, button->text,
                 QPalette::WindowText);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TFormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || !box || box->text.isEmpty()) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect caption = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
  const QRect line = QProxyStyle::subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
  if (caption.height() <= line.height()) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // The frame as ever (its line gives way to the caption), the caption in lines.
  QStyleOptionGroupBox frame = *box;
  frame.text.clear();
  QProxyStyle::drawComplexControl(control, &frame, painter, widget);
  const int margin = (line.width() - CaptionWidth(box->fontMetrics, box->text)) / 2 +
                     CaptionIndent(box->fontMetrics, box->text);
  drawItemText(painter, caption.adjusted(std::max(margin, 0), 0, 0, 0),
               CaptionFlags | Qt::AlignTop | Qt::TextWordWrap, box->palette,
               box->state & State_Enabled, box->text.trimmed(), QPalette::WindowText);
}

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_IndicatorCheckBox:
      DrawCheckBox(option, painter);
      return;
    case PE_PanelButtonCommand:
      if (option->state & State_HasFocus) {
        // The button as unfocused, then a ring two pixels wide inside its edge.
        QStyleOption unfocused = *option;
        unfocused.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(FocusColour(option->palette), 2));
        painter->drawRect(QRectF(option->rect).adjusted(3, 3, -3, -3));
        painter->restore();
        return;
      }
      break;
    case PE_FrameLineEdit: {
      // A square border, two pixels of the focus colour while the box has the focus.
      const bool focused = option->state & State_HasFocus;
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(focused ? FocusColour(option->palette) : BorderColour(option->palette));
      const QRect outer = option->rect.adjusted(0, 0, -1, -1);
      painter->drawRect(outer);
      if (focused) painter->drawRect(outer.adjusted(1, 1, -1, -1));
      painter->restore();
      return;
    }
    case PE_FrameFocusRect:
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(FocusColour(option->palette));
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    default:
      break;
  }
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

// A square on the box's face colour, its border and its tick standing out from
// the window and the face.
void TFormStyle::DrawCheckBox(const QStyleOption* option, QPainter* painter) const {
  const QPalette& palette = option->palette;
  const bool enabled = option->state & State_Enabled;
  const QColor face = palette.color(enabled ? QPalette::Base : QPalette::Window);
  const QRect square = option->rect.adjusted(0, 0, -1, -1);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(BorderColour(palette));
  painter->setBrush(face);
  painter->drawRect(square);
  const QColor mark = Contrasting(palette.color(QPalette::Text), face, PartContrast);
  const QRectF inside = QRectF(square).adjusted(3, 3, -2, -2);
  if (option->state & State_NoChange) {
    painter->fillRect(inside.adjusted(0, inside.height() / 3, 0, -inside.height() / 3), mark);
  } else if (option->state & State_On) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tick;
    tick.moveTo(inside.left(), inside.center().y());
    tick.lineTo(inside.left() + inside.width() * 0.4, inside.bottom());
    tick.lineTo(inside.right(), inside.top());
    painter->setBrush(Qt::NoBrush);
    painter->setPen(
        QPen(mark, std::max(1.5, inside.width() / 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
  }
  painter->restore();
}
