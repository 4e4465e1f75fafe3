// A top-level window of the program, what both forms share: placed to the device
// pixel when it first shows, without a visible jump, and narrowed first where it is
// too wide for its screen; and on Wayland, where Qt's own
// title bar offers to maximise even a window of fixed size, a maximise is answered
// as the compositor requires and undone.
#pragma once

#include <QSize>
#include <QWidget>
#include <vector>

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

  // Where the form is wider than its screen has room for, it narrows as far as its
  // controls allow: `narrowing` (boxes and frames) narrow with it, `moving` move with
  // its right edge, and every other control keeps its place and size.
  void FollowRightEdge(std::vector<QWidget*> narrowing, std::vector<QWidget*> moving);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WindowStateAsked(Qt::WindowState state);
  void FitTo(QSize room);

  TFramePlace FirstPlace_;
  bool Placed_ = false;
  bool Waiting_ = false;  // the first showing waits for the window manager
  // A fixed size let go while a compositor holds the window maximised.
  QSize FixedSize_;
  std::vector<QWidget*> Narrowing_, Moving_;
};
