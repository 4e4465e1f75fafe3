// The toolkit's style with the forms' group boxes framed as Windows frames them:
// an etched line, dark with a light one beside it, drawn from the palette. Fusion
// draws its own frame from a picture, and reading that picture loads every image
// plugin Qt has (a tenth of the time to the main window's first frame).
#pragma once

#include <QProxyStyle>
#include <QRect>

class QGroupBox;

// Where a group box's caption stands in it, as its style places it; none without one.
QRect GroupBoxCaption(const QGroupBox* box);

class TFormStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Over the style of that name (e.g. the application's own).
  explicit TFormStyle(const QString& base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
