// larviks-startup-probe: starts one program on the X display and prints how long it
// took to map its first top-level window and how much resident memory it peaked at:
//
//     ms=123.4 maxrss_kib=45678
//
// Meant for a private Xvfb with no window manager, where every top-level window is
// a child of the root window and nothing else maps windows.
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

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: larviks-startup-probe [--timeout SECONDS] [--settle MS] PROGRAM [ARG...]\n";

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

struct EventFree {
  void operator()(xcb_generic_event_t* e) const { std::free(e); }
};

// True once the queued events include the mapping of a top-level window.
bool drainForTopLevelMap(xcb_connection_t* conn, xcb_window_t root) {
  bool mapped = false;
  while (std::unique_ptr<xcb_generic_event_t, EventFree> ev{xcb_poll_for_event(conn)}) {
    if ((ev->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(ev.get());
    // Menus and tooltips bypass the window manager; they are not the main window.
    if (map->event == root && !map->override_redirect) mapped = true;
  }
  return mapped;
}

}  // namespace

int main(int argc, char* argv[]) {
  double timeoutS = 20.0;
  int settleMs = 200;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--timeout" && first + 1 < argc) {
      timeoutS = std::strtod(argv[++first], nullptr);
    } else if (arg == "--settle" && first + 1 < argc) {
      settleMs = static_cast<int>(std::strtol(argv[++first], nullptr, 10));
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

  // The checked request is a round trip, so the selection holds before the launch.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{
          xcb_request_check(
              conn, xcb_change_window_attributes_checked(conn, root, XCB_CW_EVENT_MASK, &mask)),
          &std::free})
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

  const double deadline = started + timeoutS * 1e3;
  double mappedAt = -1;
  bool exitedEarly = false;
  for (;;) {
    if (drainForTopLevelMap(conn, root)) {
      mappedAt = nowMs();
      break;
    }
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
      // A round trip, so a window it mapped just before dying is still seen.
      std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
      exitedEarly = true;
    }
  }

  if (mappedAt >= 0) {
    // Let it finish its first paint, so the peak includes what showing the window costs.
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

  if (mappedAt < 0) {
    if (!exitedEarly)
      fail(2, std::string(argv[first]) + " mapped no window within " +
                  std::to_string(static_cast<int>(timeoutS)) + " s");
    if (WIFEXITED(status))
      fail(3, std::string(argv[first]) + " exited with status " +
                  std::to_string(WEXITSTATUS(status)) + " before mapping a window");
    fail(3, std::string(argv[first]) + " died of signal " + std::to_string(WTERMSIG(status)) +
                " before mapping a window");
  }

  std::printf("ms=%.1f maxrss_kib=%ld\n", mappedAt - started, usage.ru_maxrss);
  return 0;
}
