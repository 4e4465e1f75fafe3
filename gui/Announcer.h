// What a screen reader should say of a change the user did not make in the
// focused control: a notification, unseen, that shows anew with each message.
// Readers speak a notification as it shows (Qt has no announcement event of its
// own before 6.8, and readers leave out text changes of boxes without the focus).
#pragma once

#include <QString>
#include <QWidget>

class TAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget* parent = nullptr);

  QString Message() const { return Message_; }
  // Says `message` now, even when it is the one said last.
  void Say(const QString& message);

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  QString Message_;
};
