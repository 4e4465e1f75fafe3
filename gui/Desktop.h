// What the forms ask of the desktop's window manager that Qt does not: where the
// frame will be before a window is mapped, no task-bar entry for a window that is
// transient for none, and a minimise function without a minimise button. Without a
// window manager, or off X11, the frame is what Qt knows of it and the rest is left
// alone.
#pragma once

#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

// Where a form's outer frame goes when the form first shows.
struct TFramePlace {
  // Centred on the screen, or with its top-left corner at `Place` (logical pixels).
  bool Centred = true;
  QPoint Place;
  // Told, before the frame is placed, the largest client area (logical pixels) whose
  // frame fits the available area, for a form to shrink to where it is too big.
  std::function<void(QSize)> Fit;
};

// Asks the window manager what frame it will put around `form`, and returns at
// once: the answer comes while start-up goes on. Call it once the form is built.
void RequestFrame(QWidget* form);

// Shows `form` for the first time by calling `show`, its outer frame at `place` and
// moved into the screen's available area as far as it fits there (its top-left
// corner inside where it does not), exact to a device pixel.
//
// Until the window manager has read the request, the showing waits for it in the
// event loop, never on the GUI thread; a manager that has read it and not answered
// (fluxbox) is told through the window's gravity where the frame goes.
void ShowPlaced(QWidget* form, const TFramePlace& place, std::function<void()> show);

// Forgets a first showing that is still waiting: the form was hidden meanwhile.
void CancelShowing(QWidget* form);

// Keeps a top-level form off the task bar and the pager. Call it before every
// showing (from the show event): a window manager forgets it when the window
// is hidden.
void KeepOffTaskBar(QWidget* form);

// Lets the window manager minimise a form that has no minimise button, so that
// it goes with the main window (icewm refuses to minimise it otherwise). Call it
// before every showing.
void AllowMinimising(QWidget* form);
