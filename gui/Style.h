// The toolkit's style with the forms' group boxes framed as Windows frames them:
// an etched line, dark with a light one beside it, drawn from the palette; and
// check boxes, edit boxes' borders and focus frames that stand out from the window
// by at least 3:1 in any palette, light, dark or high-contrast. Fusion
// draws its own frame from a picture, and reading that picture loads every image
// plugin Qt has (a tenth of the time to the main window's first frame).
#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QRect>

class QGroupBox;

// Where a group box's caption stands in it, as its style places it; none without one.
// A caption too long for its box wraps, as many lines as it needs.
QRect GroupBoxCaption(const QGroupBox* box);

// Text of a caption, its mnemonic marks aside, wrapped to `width` where it is wider:
// the lines' bounding height.
int WrappedHeight(const QFontMetrics& metrics, const QString& caption, int width);

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// `preferred` where it reaches `ratio` against `background`; otherwise moved toward
// black or white, whichever stands out more there, until it does.
QColor Contrasting(const QColor& preferred, const QColor& background, double ratio);

class TFormStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Over the style of that name (e.g. the application's own).
  explicit TFormStyle(const QString& base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  // Captions of check boxes and group boxes too narrow for them wrap.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub, const QWidget* widget = nullptr) const override;

 private:
  void DrawCheckBox(const QStyleOption* option, QPainter* painter) const;
};
