#include "gui/Clipboard.h"

#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "gui/X11.h"

#ifdef LARVIKS_X11
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#endif

namespace {

#ifdef LARVIKS_X11

// One request at a time, each over a window of its own that goes with it: an answer
// that comes after the request has been given up finds no window.
class TTextRequest : public QObject, public QAbstractNativeEventFilter {
 public:
  // The application's one reader; none off X11.
  static TTextRequest* Get() {
    static TTextRequest* reader = nullptr;
    if (!reader) {
      xcb_connection_t* c = X11Connection();
      if (!c) return nullptr;
      reader = new TTextRequest(c);
      QObject::connect(reader, &QObject::destroyed, [] { reader = nullptr; });
    }
    return reader;
  }

  void Read(xcb_atom_t selection, QObject* context, std::function<void(const QString&)> done) {
    Finish();
    Context_ = context;
    Done_ = std::move(done);
    Window_ = xcb_generate_id(C_);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(C_, XCB_COPY_FROM_PARENT, Window_, RootWindow(C_), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    Selection_ = selection;
    Target_ = Utf8_;
    Ask();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || Window_ == XCB_WINDOW_NONE) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_SELECTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (e->requestor != Window_) return false;
        if (e->property != XCB_ATOM_NONE)
          Take();
        else if (Target_ == Utf8_)
          Ask(XCB_ATOM_STRING);  // an older owner may know Latin-1 text only
        else
          Finish();
        return true;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window != Window_) return false;
        if (Incremental_ && e->atom == Property_ && e->state == XCB_PROPERTY_NEW_VALUE) Take();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  explicit TTextRequest(xcb_connection_t* c)
      : QObject(qApp),
        C_(c),
        Utf8_(Atom(c, "UTF8_STRING")),
        Incr_(Atom(c, "INCR")),
        Property_(Atom(c, "LARVIKS_PASTE")) {
    // An owner that stays silent this long has no answer coming.
    Silence_.setSingleShot(true);
    Silence_.setInterval(1000);
    connect(&Silence_, &QTimer::timeout, this, [this] { Finish(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  void Ask(xcb_atom_t target) {
    Target_ = target;
    Ask();
  }
  void Ask() {
    xcb_convert_selection(C_, Window_, Selection_, Target_, Property_, XCB_CURRENT_TIME);
    xcb_flush(C_);
    Silence_.start();
  }

  // Reads the answer, or its next part, and deletes it: for a large text (INCR) the
  // deletion asks the owner for the next part, and an empty part ends it.
  void Take() {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        C_, xcb_get_property(C_, 1, Window_, Property_, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxBytes / 4),
        nullptr));
    xcb_flush(C_);
    if (!reply) {
      Finish();
      return;
    }
    if (!Incremental_ && reply->type == Incr_) {
      Incremental_ = true;
      Silence_.start();
      return;
    }
    if (reply->format != 8 || (reply->type != Utf8_ && reply->type != XCB_ATOM_STRING)) {
      Finish();  // no text
      return;
    }
    Type_ = reply->type;
    const int length = xcb_get_property_value_length(reply.get());
    Data_.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    // Past what any box holds, the rest cannot matter.
    if (Incremental_ && length > 0 && Data_.size() < MaxBytes) {
      Silence_.start();
      return;
    }
    const QString text = Type_ == Utf8_ ? QString::fromUtf8(Data_) : QString::fromLatin1(Data_);
    // From the event loop, not from inside Qt's handling of the X server's events.
    if (Context_)
      QTimer::singleShot(0, Context_, [done = std::exchange(Done_, nullptr), text] { done(text); });
    Finish();
  }

  void Finish() {
    Silence_.stop();
    if (Window_ != XCB_WINDOW_NONE) {
      xcb_destroy_window(C_, Window_);
      xcb_flush(C_);
    }
    Window_ = XCB_WINDOW_NONE;
    Done_ = nullptr;
    Context_ = nullptr;
    Data_.clear();
    Incremental_ = false;
  }

  static constexpr qsizetype MaxBytes = 16 << 20;

  xcb_connection_t* C_;
  xcb_atom_t Utf8_, Incr_, Property_;
  xcb_window_t Window_ = XCB_WINDOW_NONE;
  xcb_atom_t Selection_ = XCB_ATOM_NONE;
  xcb_atom_t Target_ = XCB_ATOM_NONE;
  xcb_atom_t Type_ = XCB_ATOM_NONE;
  bool Incremental_ = false;
  QByteArray Data_;
  QPointer<QObject> Context_;
  std::function<void(const QString&)> Done_;
  QTimer Silence_;
};

xcb_atom_t SelectionAtom(xcb_connection_t* c, QClipboard::Mode mode) {
  return mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : Atom(c, "CLIPBOARD");
}

#endif

// Whether the program itself holds the clipboard's text: QClipboard then answers at once.
bool Owned(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

}  // namespace

void ReadClipboardText(QClipboard::Mode mode, QObject* context,
                       std::function<void(const QString&)> done) {
#ifdef LARVIKS_X11
  if (TTextRequest* reader = TTextRequest::Get(); reader && !Owned(mode)) {
    reader->Read(SelectionAtom(X11Connection(), mode), context, std::move(done));
    return;
  }
#endif
  done(QGuiApplication::clipboard()->text(mode));
}

bool ClipboardMayHoldText(QClipboard::Mode mode) {
#ifdef LARVIKS_X11
  if (xcb_connection_t* c = X11Connection(); c && !Owned(mode)) {
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, SelectionAtom(c, mode)), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
  }
#endif
  return !QGuiApplication::clipboard()->text(mode).isEmpty();
}
