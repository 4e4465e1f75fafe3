#include "gui/Desktop.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#ifdef LARVIKS_X11
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace {

#ifdef LARVIKS_X11

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property of `type`; empty when it has none.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
  const Reply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether a running window manager says it supports `feature`. Its check window
// must name itself, so that the list a manager left behind when it ended does not count.
bool ManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<std::uint32_t> manager = Property(c, root, check, XCB_ATOM_WINDOW);
  if (manager.size() != 1 || Property(c, manager[0], check, XCB_ATOM_WINDOW) != manager)
    return false;
  const std::vector<std::uint32_t> supported =
      Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// The frame the window manager will put around a window not yet mapped, in
// device pixels; it answers the request by setting the window's property.
QMargins RequestedFrame(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = RootOf(c, window);
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (root == XCB_WINDOW_NONE || !ManagerSupports(c, root, request)) return {};

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);

  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  const QDeadlineTimer deadline(500);
  for (;;) {
    const std::vector<std::uint32_t> e = Property(c, window, extents, XCB_ATOM_CARDINAL);
    if (e.size() == 4)  // left, right, top, bottom
      return {int(e[0]), int(e[2]), int(e[1]), int(e[3])};
    if (deadline.hasExpired()) return {};
    QThread::msleep(2);
  }
}

#endif

// The frame around `form`, in its own coordinates, before it is mapped.
QMargins FrameBeforeMapping(QWidget* form) {
  form->winId();  // the native window, not yet mapped, is what gets measured
#ifdef LARVIKS_X11
  if (xcb_connection_t* c = X11Connection()) {
    const QMargins pixels = RequestedFrame(c, xcb_window_t(form->winId()));
    const qreal ratio = form->devicePixelRatioF();
    return {qRound(pixels.left() / ratio), qRound(pixels.top() / ratio),
            qRound(pixels.right() / ratio), qRound(pixels.bottom() / ratio)};
  }
#endif
  // Elsewhere Qt knows the frame once the native window exists.
  const QWindow* window = form->windowHandle();
  return window ? window->frameMargins() : QMargins();
}

// The start of a span of `length` centred on `whole`, kept inside `room` as far as it
// fits there and at room's start where it does not.
int Centred(int wholeStart, int wholeLength, int roomStart, int roomLength, int length) {
  const int centred = wholeStart + (wholeLength - length) / 2;
  return std::max(std::min(centred, roomStart + roomLength - length), roomStart);
}

}  // namespace

void PlaceCentred(QWidget* form) {
  const QScreen* screen = form->screen();
  if (!screen) return;
  const QMargins frame = FrameBeforeMapping(form);
  const QSize outer = form->size().grownBy(frame);
  const QRect whole = screen->geometry();
  const QRect room = screen->availableGeometry();
  const QPoint frameTopLeft(
      Centred(whole.x(), whole.width(), room.x(), room.width(), outer.width()),
      Centred(whole.y(), whole.height(), room.y(), room.height(), outer.height()));
  // The client area's place: the window manager puts the frame around it.
  form->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), form->size()));
}

void KeepOffTaskBar([[maybe_unused]] QWidget* form) {
#ifdef LARVIKS_X11
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  const auto window = xcb_window_t(form->winId());
  // Set on the window before it is mapped; Qt adds its own states to these.
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  std::vector<std::uint32_t> states = Property(c, window, state, XCB_ATOM_ATOM);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const xcb_atom_t skip = Atom(c, name);
    if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(c);
#endif
}
