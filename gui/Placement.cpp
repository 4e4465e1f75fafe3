#include "gui/Placement.h"

#include <cmath>
#include <limits>

namespace {

// A ratio that is not positive reads as 1: every step below then ends.
double Scale(const TPlacementAxis& axis) { return axis.Ratio > 0 ? axis.Ratio : 1; }

}  // namespace

int DevicePixel(const TPlacementAxis& axis, int logical) {
  return axis.Origin + int(std::lround((logical - axis.Origin) * Scale(axis)));
}

namespace {

// The client position whose frame lands nearest `ideal` (a device pixel, perhaps
// between two) without leaving the available area; where no position keeps it
// inside, the first whose frame starts inside.
TAxisPlace Settle(const TPlacementAxis& axis, double ideal, TAnchor unmoved) {
  const int outer = axis.ClientLength + axis.FrameBefore + axis.FrameAfter;
  const int first = axis.RoomStart;
  const int last = axis.RoomStart + axis.RoomLength - outer;  // the last frame start that fits
  TAxisPlace place;
  double target = ideal;
  place.Anchor = unmoved;
  if (last < first || ideal < first) {  // too long for the room, or moved in at its start
    target = first;
    place.Anchor = TAnchor::AtStart;
  } else if (ideal > last) {
    target = last;
    place.Anchor = TAnchor::AtEnd;
  }

  // Logical positions around the target: a step of one covers every device pixel.
  const double ratio = Scale(axis);
  const int near = axis.Origin + int(std::floor((target + axis.FrameBefore - axis.Origin) / ratio));
  const auto frameOf = [&](int client) { return DevicePixel(axis, client) - axis.FrameBefore; };
  double best = std::numeric_limits<double>::max();
  for (int client = near - 2; client <= near + 2; ++client) {
    const int frame = frameOf(client);
    if (frame < first || (last >= first && frame > last)) continue;
    if (std::abs(frame - target) < best) {
      best = std::abs(frame - target);
      place.ClientStart = client;
      place.FrameStart = frame;
    }
  }
  if (best != std::numeric_limits<double>::max()) return place;
  // The room is narrower than a logical pixel's step: the first start inside it.
  int client = near - 2;
  while (frameOf(client) < first) ++client;
  place.ClientStart = client;
  place.FrameStart = frameOf(client);
  return place;
}

}  // namespace

// The frame starts where a logical client position puts it, perhaps a device pixel
// or so into the room: the room left after the first such start is the client's.
int ClientRoom(const TPlacementAxis& axis) {
  const double ratio = Scale(axis);
  int client =
      axis.Origin + int(std::floor((axis.RoomStart + axis.FrameBefore - axis.Origin) / ratio)) - 2;
  while (DevicePixel(axis, client) - axis.FrameBefore < axis.RoomStart) ++client;
  const int start = DevicePixel(axis, client) - axis.FrameBefore;
  const int device = axis.RoomStart + axis.RoomLength - start - axis.FrameBefore - axis.FrameAfter;
  if (device <= 0) return 0;
  int logical = int(std::floor(device / ratio)) + 1;
  while (logical > 0 && std::lround(logical * ratio) > device) --logical;
  return logical;
}

TAxisPlace CentreOnAxis(const TPlacementAxis& axis) {
  const int outer = axis.ClientLength + axis.FrameBefore + axis.FrameAfter;
  return Settle(axis, axis.WholeStart + (axis.WholeLength - outer) / 2.0, TAnchor::Centred);
}

TAxisPlace KeepOnAxis(const TPlacementAxis& axis, int frameStart) {
  return Settle(axis, DevicePixel(axis, frameStart), TAnchor::AtPlace);
}
