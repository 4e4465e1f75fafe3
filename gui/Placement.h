// Where a top-level window's outer frame goes on its screen, one axis at a time.
// Worked out in device pixels, the ones the window manager draws its frame in, and
// rounded to a client position the toolkit can express in logical pixels.
#pragma once

// One axis of a screen and of a window about to be placed on it.
struct TPlacementAxis {
  // The screen's start: the same in logical and device pixels.
  int Origin = 0;
  // Device pixels per logical pixel.
  double Ratio = 1;
  // The whole screen and its available area (without panels), in device pixels.
  int WholeStart = 0, WholeLength = 0;
  int RoomStart = 0, RoomLength = 0;
  // The client area and the frame on either side of it, in device pixels.
  int ClientLength = 0;
  int FrameBefore = 0, FrameAfter = 0;
};

// How the frame was placed on an axis.
enum class TAnchor {
  Centred,  // centred on the screen
  AtPlace,  // at the place asked for
  AtStart,  // against the available area's start: moved in, or too long to fit
  AtEnd,    // against its end: moved in from a place beyond it
};

struct TAxisPlace {
  // Where the client area starts, in logical pixels: what the window is given.
  int ClientStart = 0;
  // Where the frame then starts, in device pixels.
  int FrameStart = 0;
  TAnchor Anchor = TAnchor::Centred;
};

// The device pixel at which the logical coordinate `logical` lies.
int DevicePixel(const TPlacementAxis& axis, int logical);

// The longest client area, in logical pixels, whose frame fits the available area.
int ClientRoom(const TPlacementAxis& axis);

// The frame centred on the whole screen, moved into the available area as far as it
// fits there; a frame too long for it starts at its start. The centre is within one
// device pixel of the screen's where the rounding to logical pixels allows no better.
TAxisPlace CentreOnAxis(const TPlacementAxis& axis);

// The frame at `frameStart` (logical pixels), moved into the available area only as
// far as needed; a frame too long for it starts at its start.
TAxisPlace KeepOnAxis(const TPlacementAxis& axis, int frameStart);
