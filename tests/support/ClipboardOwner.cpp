// A clipboard owner as badly behaved as a test asks:
//   clipboard_owner silent|dies|junk
// silent: owns the clipboard and never answers; dies: answers that a large text
// comes in parts (INCR), gives the first and ends; junk: answers with numbers.
// Prints "ready" once it owns the clipboard and "asked WINDOW" at each request,
// WINDOW being the requestor's.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 2 ? argv[1] : "";
  if (mode != "silent" && mode != "dies" && mode != "junk") {
    std::fputs("usage: clipboard_owner silent|dies|junk\n", stderr);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("clipboard_owner: no X server\n", stderr);
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
  const xcb_atom_t incr = Atom(c, "INCR");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
  const bool owns = owner && owner->owner == window;
  std::free(owner);
  if (!owns) return 1;
  std::printf("ready\n");
  std::fflush(stdout);

  xcb_window_t requestor = XCB_WINDOW_NONE;
  xcb_atom_t property = XCB_ATOM_NONE;
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const int type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_REQUEST) {
      const auto* r = reinterpret_cast<const xcb_selection_request_event_t*>(event);
      std::printf("asked 0x%x\n", unsigned(r->requestor));
      std::fflush(stdout);
      if (mode != "silent") {
        requestor = r->requestor;
        property = r->property != XCB_ATOM_NONE ? r->property : r->target;
        if (mode == "junk") {
          const std::uint32_t numbers[] = {0xFFFFFFFFU, 7, 0};
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32,
                              3, numbers);
        } else {
          // Told of the deletion that asks for the first part.
          const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &mask);
          const std::uint32_t size = 1U << 20;
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, incr, 32, 1, &size);
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = r->time;
        notify.requestor = r->requestor;
        notify.selection = r->selection;
        notify.target = r->target;
        notify.property = property;
        xcb_send_event(c, 0, requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
      }
    } else if (type == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (p->window == requestor && p->atom == property && p->state == XCB_PROPERTY_DELETE) {
        const char part[] = "\xD0\xBE";  // о
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, utf8, 8, sizeof part - 1,
                            part);
        xcb_flush(c);
        std::free(event);
        xcb_disconnect(c);
        return 0;
      }
    }
    std::free(event);
  }
  xcb_disconnect(c);
  return 0;
}
