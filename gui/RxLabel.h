// A label with a one-pixel raised shadow and a click signal, sized to its
// caption with its left edge kept (from when it first shows).
#pragma once

#include <QString>
#include <QWidget>

class TRxLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit TRxLabel(QWidget* parent = nullptr);

  QString text() const { return Text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;

 signals:
  // A press and release of the left mouse button inside the label.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitToCaption();

  QString Text_;
  bool Pressed_ = false;
  bool Fitted_ = false;
};
