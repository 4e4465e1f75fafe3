// What the forms ask of the desktop's window manager that Qt does not: where
// the frame will be before a window is mapped, and no task-bar entry for a
// window that is transient for none. Without a window manager, or off X11,
// the frame counts as what Qt knows of it and the task bar is left alone.
#pragma once

class QWidget;

// Places a top-level form that is about to be shown for the first time: its
// outer frame centred on its screen, then moved into the screen's available
// area where it fits there, and with its top-left corner inside it where not.
void PlaceCentred(QWidget* form);

// Keeps a top-level form off the task bar and the pager. Call it before every
// showing (from the show event): a window manager forgets it when the window
// is hidden.
void KeepOffTaskBar(QWidget* form);
