// A top-level window of the program, what both forms share: placed to the device
// pixel when it first shows, without a visible jump; and on Wayland, where Qt's own
// title bar offers to maximise even a window of fixed size, a maximise is answered
// as the compositor requires and undone.
#pragma once

#include <QSize>
#include <QWidget>

#include "gui/Desktop.h"

class TForm : public QWidget {
  Q_OBJECT

 public:
  void setVisible(bool visible) override;

 protected:
  // `firstPlace`: where the frame goes when the form first shows.
  explicit TForm(TFramePlace firstPlace, QWidget* parent = nullptr);

  // Call once the layout is set up: asks the window manager about the frame
  // while start-up goes on.
  void LayoutDone();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WindowStateAsked(Qt::WindowState state);

  TFramePlace FirstPlace_;
  bool Placed_ = false;
  bool Waiting_ = false;  // the first showing waits for the window manager
  // A fixed size let go while a compositor holds the window maximised.
  QSize FixedSize_;
};
