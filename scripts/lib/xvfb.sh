# shellcheck shell=sh
# Sourced by the scripts and tests that need a real X server of their own.
# Window titles are matched as regular expressions: escape their dots.
#   start_xvfb DIR   starts Xvfb on a free display, exports DISPLAY, a private
#                    XDG_RUNTIME_DIR under DIR and QT_QPA_PLATFORM=xcb
#   stop_xvfb        stops it again, with its window manager (call it from the
#                    caller's EXIT trap)
#   start_openbox DIR  starts openbox on it, its files under DIR, and waits
#                    until it manages the screen

xvfb_pid=""
wm_pid=""

start_xvfb() {
  _dir=$1
  _n=90
  while [ "$_n" -lt 130 ]; do
    if [ ! -e "/tmp/.X$_n-lock" ] && [ ! -e "/tmp/.X11-unix/X$_n" ]; then
      Xvfb ":$_n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$_dir/xvfb.log" 2>&1 &
      xvfb_pid=$!
      _tries=0
      while [ "$_tries" -lt 100 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
        if xdpyinfo -display ":$_n" >/dev/null 2>&1; then
          mkdir -p "$_dir/xdg-runtime" && chmod 700 "$_dir/xdg-runtime"
          export DISPLAY=":$_n" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$_dir/xdg-runtime"
          return 0
        fi
        sleep 0.05
        _tries=$((_tries + 1))
      done
      # Lost a race for this number, or it never answered: try the next one.
      stop_xvfb
    fi
    _n=$((_n + 1))
  done
  echo "could not start Xvfb on any display from :90 to :129" >&2
  return 1
}

start_openbox() {
  mkdir -p "$1/openbox-home"
  HOME="$1/openbox-home" XDG_CONFIG_HOME="$1/openbox-home/config" \
    XDG_CACHE_HOME="$1/openbox-home/cache" openbox --sm-disable >"$1/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not start (log: $1/openbox.log)" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# A session of a test or script: a scratch folder $work, the program it starts
# kept in $pid, and all of it stopped and removed on exit.
begin_session() {
  work=$(mktemp -d)
  pid=""
  trap end_session EXIT
}

end_session() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

# Prints the id of the visible window titled exactly $1 once it shows, or with
# $2 = gone waits until none does; gives up after 20 s or when $pid has ended.
wait_window() {
  for _ in $(seq 400); do
    _id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ "${2:-}" = gone ]; then
      [ -z "$_id" ] && return 0
    elif [ -n "$_id" ]; then
      echo "$_id"
      return 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
  return 1
}
