// The toolkit's style with the forms' group boxes framed as Windows frames them:
// an etched line, dark with a light one beside it, drawn from the palette; and
// check boxes, edit boxes' borders and focus frames that stand out from the window
// by at least 3:1 in any palette, light, dark or high-contrast. Fusion
// draws its own frame from a picture, and reading that picture loads every image
// plugin Qt has (a tenth of the time to the main window's first frame).
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>
#include <QRect>
#include <initializer_list>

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
// The same against each of `backgrounds`, as near to it as comes: toward black or
// white, whichever reaches more of them sooner.
QColor Contrasting(const QColor& preferred, std::initializer_list<QColor> backgrounds,
                   double ratio);

// What the style draws a focus in, on any of the palette's faces, box borders and
// buttons: 3:1 against each, so that it also tells a focused box's border from an
// unfocused one's.
QColor FocusColour(const QPalette& palette);
// The palette with its selection colour made to read: selected text at 4.5:1 on it.
QPalette WithReadableSelection(QPalette palette);

class TFormStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Over the style of that name (e.g. the application's own).
  explicit TFormStyle(const QString& base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  // A push button's focus is a ring of the focus colour inside it.
  // Captions of check boxes and group boxes too narrow for them wrap.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override;
  // An edit box's border is two pixels wide, so that its text and selection, drawn
  // inside it, leave the focused border whole.
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 private:
  void DrawCheckBox(const QStyleOption* option, QPainter* painter) const;
};
