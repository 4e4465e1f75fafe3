// A label with a one-pixel raised shadow and a click signal, sized to its caption
// with its left edge kept (from when it first shows). Given an address it is a
// link: a hand over it, the address as its tip, reached by Tab and pressed by
// Enter or Space, and a link to a screen reader, whose action clicks it.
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

  // The address the label's click opens; none for a plain label.
  QString Address() const { return Address_; }
  void SetAddress(const QString& address);
  bool IsLink() const { return !Address_.isEmpty(); }

  QSize sizeHint() const override;

 signals:
  // A press and release of the left mouse button inside the label, or Enter or
  // Space on a link that has the focus.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitToCaption();

  QString Text_;
  QString Address_;
  bool Pressed_ = false;
  bool Fitted_ = false;
};
