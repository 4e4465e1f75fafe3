# Sourced by the scripts and tests that need a real X server of their own.
#   start_xvfb DIR   starts Xvfb on a free display, exports DISPLAY, a private
#                    XDG_RUNTIME_DIR under DIR and QT_QPA_PLATFORM=xcb
#   stop_xvfb        stops it again (call it from the caller's EXIT trap)

xvfb_pid=""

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
          mkdir -p -m 700 "$_dir/xdg-runtime"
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

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
