// A top-level window of the program, what both forms share: placed to the device
// pixel when it first shows, without a visible jump, and fitted first where it is
// too big for its screen (narrowed, laid out anew, or scrolled); and on Wayland,
// where Qt's own title bar offers to maximise even a window of fixed size, a
// maximise is answered as the compositor requires and undone.
#pragma once

#include <QSize>
#include <QWidget>
#include <memory>
#include <vector>

#include "gui/Desktop.h"

class QScrollArea;
class TReflow;

class TForm : public QWidget {
  Q_OBJECT

 public:
  void setVisible(bool visible) override;

 protected:
  // `firstPlace`: where the frame goes when the form first shows.
  explicit TForm(TFramePlace firstPlace, QWidget* parent = nullptr);

  ~TForm() override;

  // Call once the layout is set up, with the frame that holds every control: asks
  // the window manager about the window's frame while start-up goes on.
  void LayoutDone(QWidget* frame);

  // Where the form is wider than its screen has room for, it narrows as far as its
  // controls allow: `narrowing` (boxes and frames) narrow with it, `moving` move with
  // its right edge, and every other control keeps its place and size. Where that is
  // not enough, its controls are laid out anew in the room (gui/Reflow.h), the same
  // ones stretching and keeping to the right. Call before LayoutDone.
  void FollowRightEdge(std::vector<QWidget*> narrowing, std::vector<QWidget*> moving);

 public:
  // Fits the form to a client area of `room` (logical pixels), once: its first
  // showing does it unless done before. The layout as it is where it fits; narrowed,
  // laid out anew or, where even that is too big, scrolled in the room, where not.
  void FitTo(QSize room);
  // The scrolled area where the form scrolls; none where it fits.
  QScrollArea* Scrolled() const { return Scrolled_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WindowStateAsked(Qt::WindowState state);
  void Narrow(int room);
  void ScrollIn(QSize content, QSize room);

  TFramePlace FirstPlace_;
  bool Placed_ = false;
  bool Waiting_ = false;  // the first showing waits for the window manager
  // A fixed size let go while a compositor holds the window maximised.
  QSize FixedSize_;
  std::vector<QWidget*> Narrowing_, Moving_;
  QWidget* Frame_ = nullptr;
  QSize Designed_, DesignedFrame_;  // the form's and its frame's sizes as the layout sets them
  std::unique_ptr<TReflow> Reflow_;
  QScrollArea* Scrolled_ = nullptr;
  bool Fitted_ = false;
};
