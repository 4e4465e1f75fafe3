// larviks-startup-probe: starts one program on the X display and prints how long it
// took to map its first top-level window, how long until that window's first complete
// frame had reached the server, and how much resident memory it peaked at:
//
//     map_ms=40.1 frame_ms=44.9 maxrss_kib=45678
//
// The frame is read from the outside, with the X Damage extension: every top-level
// window is watched from its creation, and the first frame is complete once what the
// program has drawn into the mapped window covers all of it. The program is not changed
// or told anything. Meant for a private Xvfb with no window manager, where every
// top-level window is a child of the root window and nothing else draws.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: larviks-startup-probe [--timeout SECONDS] [--settle MS] [--trace] PROGRAM [ARG...]\n";

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void fail(int code, const std::string& message) {
  std::fprintf(stderr, "larviks-startup-probe: %s\n", message.c_str());
  std::exit(code);
}

int msUntil(double deadline) {
  const double left = deadline - nowMs();
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

// Waits until the process behind pidfd has ended or timeoutMs has passed.
bool waitExit(int pidfd, int timeoutMs) {
  const double deadline = nowMs() + timeoutMs;
  for (;;) {
    pollfd p{pidfd, POLLIN, 0};
    const int n = poll(&p, 1, msUntil(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) fail(1, std::string("poll: ") + std::strerror(errno));
  }
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// Which pixels of a window its program has drawn since the window was mapped.
class Coverage {
 public:
  void reset(int width, int height) {
    width_ = width;
    height_ = height;
    drawn_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    left_ = static_cast<long>(drawn_.size());
  }
  void add(int x, int y, int width, int height) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
      const auto begin = drawn_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
      left_ -= static_cast<long>(std::count(begin + x0, begin + x1, 0));
      std::fill(begin + x0, begin + x1, 1);
    }
  }
  bool complete() const { return width_ > 0 && height_ > 0 && left_ == 0; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> drawn_;
  long left_ = 0;
};

struct Watched {
  int width = 0, height = 0;
  bool mapped = false;
  Coverage coverage;
};

class Watcher {
 public:
  Watcher(xcb_connection_t* conn, xcb_window_t root, std::uint8_t damageEvent, bool trace,
          double started)
      : conn_(conn), root_(root), damageEvent_(damageEvent), trace_(trace), started_(started) {}

  double mappedAt = -1;
  double frameAt = -1;

  // Takes every queued event.
  void drain() {
    while (Owned<xcb_generic_event_t> ev{xcb_poll_for_event(conn_)}) {
      now_ = nowMs();
      take(ev.get());
    }
  }

 private:
  void log(const char* what, xcb_window_t window, int x, int y, int w, int h) const {
    if (trace_)
      std::fprintf(stderr, "%8.2f ms  %-9s 0x%08x  %d,%d %dx%d\n", now_ - started_, what, window, x,
                   y, w, h);
  }

  void watch(xcb_window_t window, int width, int height) {
    if (windows_.count(window)) return;
    Watched& w = windows_[window];
    w.width = width;
    w.height = height;
    xcb_damage_create(conn_, xcb_generate_id(conn_), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(conn_);
  }

  void take(const xcb_generic_event_t* ev) {
    const std::uint8_t type = ev->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(ev);
      log("create", e->window, e->x, e->y, e->width, e->height);
      // Menus and tooltips bypass the window manager; they are not the main window.
      if (e->parent == root_ && !e->override_redirect) watch(e->window, e->width, e->height);
    } else if (type == XCB_CONFIGURE_NOTIFY) {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(ev);
      const auto found = windows_.find(e->window);
      if (found == windows_.end()) return;
      log("configure", e->window, e->x, e->y, e->width, e->height);
      Watched& w = found->second;
      if (w.width != e->width || w.height != e->height) {
        w.width = e->width;
        w.height = e->height;
        if (w.mapped) w.coverage.reset(w.width, w.height);
      }
    } else if (type == XCB_MAP_NOTIFY) {
      const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
      if (e->event != root_ || e->override_redirect) return;
      log("map", e->window, 0, 0, 0, 0);
      if (mappedAt >= 0) return;
      watch(e->window, 0, 0);
      mappedAt = now_;
      main_ = e->window;
      Watched& w = windows_[main_];
      w.mapped = true;
      w.coverage.reset(w.width, w.height);
    } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
      const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(ev);
      log("damage", e->drawable, e->area.x, e->area.y, e->area.width, e->area.height);
      if (e->drawable != main_ || frameAt >= 0) return;
      Watched& w = windows_[main_];
      w.coverage.add(e->area.x, e->area.y, e->area.width, e->area.height);
      if (w.coverage.complete()) frameAt = now_;
    }
  }

  xcb_connection_t* conn_;
  xcb_window_t root_;
  std::uint8_t damageEvent_;
  bool trace_;
  double started_;
  double now_ = 0;  // when the event being taken was read
  xcb_window_t main_ = XCB_WINDOW_NONE;
  std::map<xcb_window_t, Watched> windows_;
};

}  // namespace

int main(int argc, char* argv[]) {
  double timeoutS = 20.0;
  int settleMs = 200;
  bool trace = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--timeout" && first + 1 < argc) {
      timeoutS = std::strtod(argv[++first], nullptr);
    } else if (arg == "--settle" && first + 1 < argc) {
      settleMs = static_cast<int>(std::strtol(argv[++first], nullptr, 10));
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--") {
      ++first;
      break;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fputs(kUsage, stderr);
      return 1;
    } else {
      break;
    }
  }
  if (first >= argc || timeoutS <= 0 || settleMs < 0) {
    std::fputs(kUsage, stderr);
    return 1;
  }

  int screenNumber = 0;
  xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(conn)) {
    const char* display = std::getenv("DISPLAY");
    fail(1, std::string("cannot open display ") + (display ? display : "(DISPLAY unset)"));
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) fail(1, "no such screen on the display");
  const xcb_window_t root = screens.data->root;

  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn, &xcb_damage_id);
  if (!damage || !damage->present) fail(1, "the X server has no Damage extension");
  // The version must be asked before the extension may be used.
  std::free(xcb_damage_query_version_reply(
      conn, xcb_damage_query_version(conn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
      nullptr));

  // The checked request is a round trip, so the selection holds before the launch.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (Owned<xcb_generic_error_t> error{xcb_request_check(
          conn, xcb_change_window_attributes_checked(conn, root, XCB_CW_EVENT_MASK, &mask))})
    fail(1, "cannot watch the root window (X error " + std::to_string(error->error_code) + ")");
  const int xfd = xcb_get_file_descriptor(conn);
  fcntl(xfd, F_SETFD, fcntl(xfd, F_GETFD) | FD_CLOEXEC);

  // Its output would only slow it down in the terminal that runs the benchmark.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

  pid_t pid = 0;
  const double started = nowMs();
  const int spawnError = posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0)
    fail(1, std::string("cannot start ") + argv[first] + ": " + std::strerror(spawnError));

  // glibc 2.36 declares pidfd_open without C linkage, so go through syscall().
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    kill(pid, SIGKILL);
    fail(1, std::string("pidfd_open: ") + std::strerror(errno));
  }

  Watcher watcher(conn, root, damage->first_event, trace, started);
  const double deadline = started + timeoutS * 1e3;
  bool exitedEarly = false;
  for (;;) {
    watcher.drain();
    if (watcher.frameAt >= 0) break;
    if (xcb_connection_has_error(conn)) {
      kill(pid, SIGKILL);
      fail(1, "lost the connection to the X server");
    }
    if (exitedEarly) break;
    pollfd fds[2] = {{xfd, POLLIN, 0}, {pidfd, POLLIN, 0}};
    const int n = poll(fds, 2, msUntil(deadline));
    if (n < 0 && errno != EINTR) fail(1, std::string("poll: ") + std::strerror(errno));
    if (n == 0) break;
    if (fds[1].revents & POLLIN) {
      // A round trip, so what it drew just before dying is still seen.
      std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
      exitedEarly = true;
    }
  }

  const bool shown = watcher.frameAt >= 0;
  if (shown) {
    // Let it settle, so the peak includes what it does once the window shows.
    if (!waitExit(pidfd, settleMs)) kill(pid, SIGTERM);
  } else if (!exitedEarly) {
    kill(pid, SIGKILL);
  }
  if (!waitExit(pidfd, 5000)) kill(pid, SIGKILL);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail(1, std::string("wait4: ") + std::strerror(errno));
  }
  close(pidfd);
  xcb_disconnect(conn);

  if (!shown) {
    const std::string what = watcher.mappedAt < 0 ? "mapped no window" : "drew no complete frame";
    if (!exitedEarly)
      fail(2, std::string(argv[first]) + " " + what + " within " +
                  std::to_string(static_cast<int>(timeoutS)) + " s");
    if (WIFEXITED(status))
      fail(3, std::string(argv[first]) + " exited with status " +
                  std::to_string(WEXITSTATUS(status)) + " and " + what);
    fail(3, std::string(argv[first]) + " died of signal " + std::to_string(WTERMSIG(status)) +
                " and " + what);
  }

  std::printf("map_ms=%.1f frame_ms=%.1f maxrss_kib=%ld\n", watcher.mappedAt - started,
              watcher.frameAt - started, usage.ru_maxrss);
  return 0;
}
