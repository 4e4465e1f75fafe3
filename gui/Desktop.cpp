#include "gui/Desktop.h"

#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/Placement.h"
#include "gui/X11.h"

#ifdef LARVIKS_X11
#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>
#include <vector>
#endif

namespace {

// A rectangle of the screen in device pixels: a screen keeps its origin in both.
QRect DeviceRect(const QRect& logical, QPoint origin, double ratio) {
  const QPoint start = origin + (logical.topLeft() - origin) * ratio;
  return {start, QSize(int(std::lround(logical.width() * ratio)),
                       int(std::lround(logical.height() * ratio)))};
}

#ifdef LARVIKS_X11

// The 32-bit values of a window's property of `type`; empty when it has none.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

void SetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const std::vector<std::uint32_t>& values) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                      static_cast<std::uint32_t>(values.size()), values.data());
}

// The running EWMH window manager's check window, or none. It must name itself, so
// that the one a manager left behind when it ended does not count.
xcb_window_t Manager(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<std::uint32_t> manager = Property(c, root, check, XCB_ATOM_WINDOW);
  if (manager.size() != 1 || Property(c, manager[0], check, XCB_ATOM_WINDOW) != manager)
    return XCB_WINDOW_NONE;
  return manager[0];
}

bool Supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
  const std::vector<std::uint32_t> supported =
      Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// The frame's left, right, top and bottom in a window's _NET_FRAME_EXTENTS.
bool ReadExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents, QMargins& frame) {
  const std::vector<std::uint32_t> e = Property(c, window, extents, XCB_ATOM_CARDINAL);
  if (e.size() != 4) return false;
  frame = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
  return true;
}

// ICCCM's WM_NORMAL_HINTS: its flags, and the window gravity at its end.
constexpr std::size_t HintsFlags = 0, HintsGravity = 17, HintsSize = 18;
constexpr std::uint32_t GravityFlag = 1U << 9;

// What one form has asked the window manager and heard back.
struct TFrameQuery {
  QWidget* Form = nullptr;
  xcb_window_t Window = XCB_WINDOW_NONE;
  bool Managed = false;   // a window manager runs: there will be a frame
  bool Asked = false;     // the request went out
  bool Read = false;      // the manager has read it, whether it answered or not
  bool Answered = false;  // ... and answered with `Frame`, in device pixels
  QMargins Frame;
  std::uint32_t Serial = 0;  // the marker's place sent after the request
  // A first showing waiting for the manager to read the request.
  std::function<void()> Pending;
  TFramePlace PendingPlace;
  // The gravity Qt gave the window, to put back once the manager has placed it.
  bool GravityLent = false;
  std::uint32_t QtGravity = 0;
  std::uint32_t GravitySerial = 0;  // the marker's place sent after the window was mapped
};

void Place(QWidget* form, const TFramePlace& place, const std::function<void()>& show);

// Watches the window manager's answers. After each request a marker window that is
// never mapped is moved: the manager passes the move on after it has read the
// request, so once the marker has moved, an answer that has not come never will.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  // The application's one watch; none off X11. It ends with the application, and
  // the marker with Qt's connection.
  static TFrameWatch* Get() {
    static TFrameWatch* watch = nullptr;
    if (!watch) {
      xcb_connection_t* c = X11Connection();
      if (!c) return nullptr;
      watch = new TFrameWatch(c);
      QObject::connect(watch, &QObject::destroyed, [] { watch = nullptr; });
    }
    return watch;
  }

  xcb_connection_t* Connection() const { return C_; }
  xcb_window_t Root() const { return Root_; }

  TFrameQuery* Find(const QWidget* form) const {
    for (const auto& q : Queries_)
      if (q->Form == form) return q.get();
    return nullptr;
  }

  TFrameQuery* Add(QWidget* form) {
    auto query = std::make_unique<TFrameQuery>();
    query->Form = form;
    query->Window = xcb_window_t(form->winId());
    connect(form, &QObject::destroyed, this, [this, form] {
      Queries_.erase(std::remove_if(Queries_.begin(), Queries_.end(),
                                    [form](const auto& q) { return q->Form == form; }),
                     Queries_.end());
    });
    Queries_.push_back(std::move(query));
    return Queries_.back().get();
  }

  // Sends the request for `query`'s window, and the marker's move after it.
  void Ask(TFrameQuery* query, xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = query->Window;
    message.type = request;
    xcb_send_event(C_, 0, Root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    query->Serial = MoveMarker();
    query->Asked = true;
  }

  // What the server knows now, without waiting for the manager: the marker first,
  // since the manager answers before it moves the marker.
  void Poll(TFrameQuery* query) {
    if (!query->Read) {
      const Reply<xcb_get_geometry_reply_t> marker(
          xcb_get_geometry_reply(C_, xcb_get_geometry(C_, Marker_), nullptr));
      if (marker && marker->x >= int(query->Serial)) query->Read = true;
    }
    if (!query->Answered) query->Answered = ReadExtents(C_, query->Window, Extents, query->Frame);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->window != Marker_) break;
        for (const auto& q : Queries_) {
          if (q->Asked && !q->Read && e->x >= int(q->Serial)) {
            q->Read = true;
            Heard(q.get());
          }
          // The manager has taken the window in, and read the gravity lent it.
          if (q->GravityLent && e->x >= int(q->GravitySerial)) GiveBackGravity(q.get());
        }
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->atom != Extents) break;
        for (const auto& q : Queries_) {
          if (q->Window == e->window && !q->Answered &&
              ReadExtents(C_, q->Window, Extents, q->Frame)) {
            q->Answered = true;
            Heard(q.get());
          }
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

  // Shows the window with the gravity that puts its frame where its client area's
  // reference point is. Qt writes its own gravity as it maps the window, so Qt maps it
  // inside a holder that the manager does not watch; moved to the root once the hints
  // say what this frame needs, it is mapped again, and the manager reads them then.
  // Qt's gravity comes back once the manager has placed the window.
  void ShowWithGravity(TFrameQuery* query, std::uint32_t gravity,
                       const std::function<void()>& show) {
    const xcb_atom_t hints = XCB_ATOM_WM_NORMAL_HINTS;
    if (Holder_ == XCB_WINDOW_NONE) {
      Holder_ = xcb_generate_id(C_);
      xcb_create_window(C_, XCB_COPY_FROM_PARENT, Holder_, Root_, 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    xcb_reparent_window(C_, query->Window, Holder_, 0, 0);
    show();
    std::vector<std::uint32_t> values = Property(C_, query->Window, hints, XCB_ATOM_WM_SIZE_HINTS);
    if (values.size() >= HintsSize) {
      query->QtGravity = (values[HintsFlags] & GravityFlag) ? values[HintsGravity] : 0;
      query->GravityLent = true;
      values[HintsFlags] |= GravityFlag;
      values[HintsGravity] = gravity;
      SetProperty(C_, query->Window, hints, XCB_ATOM_WM_SIZE_HINTS, values);
    }
    // Where Qt put it, in the holder whose origin is the root's; mapped again as it moves.
    const Reply<xcb_get_geometry_reply_t> at(
        xcb_get_geometry_reply(C_, xcb_get_geometry(C_, query->Window), nullptr));
    xcb_reparent_window(C_, query->Window, Root_, at ? at->x : 0, at ? at->y : 0);
    // Once the manager has moved the marker it has placed the window, with this gravity.
    query->GravitySerial = MoveMarker();
  }

  // A showing that waited for the manager goes on, if it still waits.
  void ShowPending(QWidget* form) {
    TFrameQuery* q = Find(form);
    if (!q || !q->Pending) return;
    const std::function<void()> show = std::exchange(q->Pending, nullptr);
    Place(form, q->PendingPlace, show);
  }

 private:
  // Moves the marker to its next place and says which: the manager passes the move on
  // once it has dealt with everything asked of it before.
  std::uint32_t MoveMarker() {
    Serial_ = Serial_ % 30000 + 1;  // a place X can hold
    const std::uint32_t x = Serial_;
    xcb_configure_window(C_, Marker_, XCB_CONFIG_WINDOW_X, &x);
    xcb_flush(C_);
    return Serial_;
  }

  explicit TFrameWatch(xcb_connection_t* c) : QObject(qApp), C_(c) {
    Root_ = RootWindow(c);
    Extents = Atom(c, "_NET_FRAME_EXTENTS");
    Marker_ = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, Marker_, Root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  // The manager has read the request (and perhaps answered): a waiting showing goes on,
  // from the event loop rather than from inside Qt's event handling.
  void Heard(TFrameQuery* query) {
    if (query->Pending)
      QTimer::singleShot(0, query->Form, [this, form = query->Form] { ShowPending(form); });
  }

  void GiveBackGravity(TFrameQuery* query) {
    query->GravityLent = false;
    const xcb_atom_t hints = XCB_ATOM_WM_NORMAL_HINTS;
    std::vector<std::uint32_t> values = Property(C_, query->Window, hints, XCB_ATOM_WM_SIZE_HINTS);
    if (values.size() < HintsSize) return;
    if (query->QtGravity) {
      values[HintsGravity] = query->QtGravity;
    } else {
      values[HintsFlags] &= ~GravityFlag;
      values[HintsGravity] = 0;
    }
    SetProperty(C_, query->Window, hints, XCB_ATOM_WM_SIZE_HINTS, values);
    xcb_flush(C_);
  }

  xcb_connection_t* C_;
  xcb_window_t Root_ = XCB_WINDOW_NONE;
  xcb_atom_t Extents = XCB_ATOM_NONE;
  xcb_window_t Marker_ = XCB_WINDOW_NONE;
  xcb_window_t Holder_ = XCB_WINDOW_NONE;  // never mapped: what is mapped inside, no one sees
  std::uint32_t Serial_ = 0;
  std::vector<std::unique_ptr<TFrameQuery>> Queries_;
};

// The available area of the screen's part of the desktop, in device pixels: the
// window manager's work area where it sets one, which Qt would round to logical pixels.
QRect WorkArea(xcb_connection_t* c, xcb_window_t root, const QRect& whole) {
  const std::vector<std::uint32_t> desktop =
      Property(c, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
  const std::vector<std::uint32_t> areas =
      Property(c, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
  const std::size_t at = 4 * std::size_t(desktop.empty() ? 0 : desktop[0]);
  if (areas.size() < at + 4) return {};
  return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]))
      .intersected(whole);
}

// ICCCM's gravity that puts the frame's reference point where the client area's is.
std::uint32_t Gravity(TAnchor across, TAnchor down) {
  const auto column = [](TAnchor a) {
    return a == TAnchor::Centred ? 1 : a == TAnchor::AtEnd ? 2 : 0;
  };
  return std::uint32_t(1 + column(across) + 3 * column(down));  // NorthWest 1 ... SouthEast 9
}

#endif

void Place(QWidget* form, const TFramePlace& place, const std::function<void()>& show) {
  const QScreen* screen = form->screen();
  if (!screen) {
    show();
    return;
  }
  form->winId();  // the native window, not yet mapped, is what gets placed
  const double ratio = form->devicePixelRatioF();
  const QPoint origin = screen->geometry().topLeft();
  const QRect whole = DeviceRect(screen->geometry(), origin, ratio);
  QRect room = DeviceRect(screen->availableGeometry(), origin, ratio).intersected(whole);
  QMargins frame;
  [[maybe_unused]] bool frameKnown = true;
#ifdef LARVIKS_X11
  TFrameWatch* watch = TFrameWatch::Get();
  TFrameQuery* query = watch ? watch->Find(form) : nullptr;
  if (query) {
    if (query->Managed) {
      if (const QRect area = WorkArea(watch->Connection(), watch->Root(), whole); !area.isEmpty())
        room = area;
    }
    frame = query->Answered ? query->Frame : QMargins();
    frameKnown = query->Answered || !query->Managed;
  } else
#endif
      if (const QWindow* window = form->windowHandle()) {
    // Elsewhere Qt knows the frame once the native window exists, in logical pixels.
    const QMargins m = window->frameMargins();
    frame = QMargins(int(std::lround(m.left() * ratio)), int(std::lround(m.top() * ratio)),
                     int(std::lround(m.right() * ratio)), int(std::lround(m.bottom() * ratio)));
  }

  const auto axis = [&](int wholeStart, int wholeLength, int roomStart, int roomLength, int client,
                        int before, int after, int originAt) {
    TPlacementAxis a;
    a.Origin = originAt;
    a.Ratio = ratio;
    a.WholeStart = wholeStart;
    a.WholeLength = wholeLength;
    a.RoomStart = roomStart;
    a.RoomLength = roomLength;
    a.ClientLength = int(std::lround(client * ratio));
    a.FrameBefore = before;
    a.FrameAfter = after;
    return a;
  };
  TPlacementAxis across = axis(whole.x(), whole.width(), room.x(), room.width(), form->width(),
                               frame.left(), frame.right(), origin.x());
  TPlacementAxis down = axis(whole.y(), whole.height(), room.y(), room.height(), form->height(),
                             frame.top(), frame.bottom(), origin.y());
  // A manager may draw a wider border than it said before mapping (icewm), or say
  // nothing of it (fluxbox): a form that gives way leaves room for a few pixels more,
  // and for a title bar where the frame is not known.
  constexpr int BorderAllowance = 5, TitleAllowance = 32;
  if (place.Fit) {
    TPlacementAxis allowing = across, allowingDown = down;
    allowing.FrameBefore = std::max(across.FrameBefore, BorderAllowance);
    allowing.FrameAfter = std::max(across.FrameAfter, BorderAllowance);
    if (!frameKnown) {
      allowingDown.FrameBefore = std::max(down.FrameBefore, TitleAllowance);
      allowingDown.FrameAfter = std::max(down.FrameAfter, BorderAllowance);
    }
    place.Fit(QSize(ClientRoom(allowing), ClientRoom(allowingDown)));
    across.ClientLength = int(std::lround(form->width() * ratio));
    down.ClientLength = int(std::lround(form->height() * ratio));
  }
  // Centred with its frame not known, the form is placed as if the frame it was
  // fitted for were around it evenly; the manager centres the real one, no larger, on
  // the client area's centre, so that it stays inside wherever that frame would.
  const bool centredUnknown = place.Centred && !frameKnown;
  if (centredUnknown) {
    across.FrameBefore = across.FrameAfter = BorderAllowance;
    down.FrameBefore = down.FrameAfter = (TitleAllowance + BorderAllowance + 1) / 2;
  }
  const TAxisPlace x = place.Centred ? CentreOnAxis(across) : KeepOnAxis(across, place.Place.x());
  const TAxisPlace y = place.Centred ? CentreOnAxis(down) : KeepOnAxis(down, place.Place.y());
  form->setGeometry(QRect(QPoint(x.ClientStart, y.ClientStart), form->size()));

#ifdef LARVIKS_X11
  if (!frameKnown) {
    // No answer: placed as if it had no frame (or the even one above), the manager puts
    // the frame around the client area's centre, start or end, as the gravity says.
    watch->ShowWithGravity(
        query,
        centredUnknown ? Gravity(TAnchor::Centred, TAnchor::Centred) : Gravity(x.Anchor, y.Anchor),
        show);
    return;
  }
#endif
  show();
}

}  // namespace

void RequestFrame([[maybe_unused]] QWidget* form) {
#ifdef LARVIKS_X11
  TFrameWatch* watch = TFrameWatch::Get();
  if (!watch || watch->Find(form)) return;
  TFrameQuery* query = watch->Add(form);
  xcb_connection_t* c = watch->Connection();
  if (Manager(c, watch->Root()) == XCB_WINDOW_NONE) return;  // no frame at all
  query->Managed = true;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (Supports(c, watch->Root(), request))
    watch->Ask(query, request);
  else
    query->Read = true;  // no answer will come
#endif
}

void ShowPlaced(QWidget* form, const TFramePlace& place, std::function<void()> show) {
#ifdef LARVIKS_X11
  TFrameWatch* watch = TFrameWatch::Get();
  if (TFrameQuery* query = watch ? watch->Find(form) : nullptr; query && query->Asked) {
    watch->Poll(query);
    if (!query->Read && !query->Answered) {
      query->Pending = std::move(show);
      query->PendingPlace = place;
      // A manager that has stopped reading must not keep the window from ever showing.
      QTimer::singleShot(1000, form, [watch, form] {
        if (TFrameQuery* q = watch->Find(form)) q->Read = true;
        watch->ShowPending(form);
      });
      return;
    }
  }
#endif
  Place(form, place, show);
}

void CancelShowing([[maybe_unused]] QWidget* form) {
#ifdef LARVIKS_X11
  if (TFrameWatch* watch = TFrameWatch::Get())
    if (TFrameQuery* query = watch->Find(form)) query->Pending = nullptr;
#endif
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
  SetProperty(c, window, state, XCB_ATOM_ATOM, states);
  xcb_flush(c);
#endif
}

void AllowMinimising([[maybe_unused]] QWidget* form) {
#ifdef LARVIKS_X11
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  const auto window = xcb_window_t(form->winId());
  // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. The
  // decorations keep the title bar without a minimise button.
  constexpr std::uint32_t FunctionsFlag = 1U << 0, AllFunctions = 1U << 0, Minimise = 1U << 3;
  const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
  std::vector<std::uint32_t> hints = Property(c, window, motif, motif);
  if (hints.size() < 3 || !(hints[0] & FunctionsFlag)) return;  // every function allowed
  // With "all" set, the functions listed are the ones taken away.
  const std::uint32_t functions =
      (hints[1] & AllFunctions) ? hints[1] & ~Minimise : hints[1] | Minimise;
  if (functions == hints[1]) return;
  hints[1] = functions;
  SetProperty(c, window, motif, motif, hints);
  xcb_flush(c);
#endif
}
