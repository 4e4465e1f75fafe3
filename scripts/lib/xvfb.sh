# shellcheck shell=sh
# Sourced by the scripts and tests that need a real X server of their own.
# Window titles are matched as regular expressions: escape their dots.
#   start_xvfb DIR [WxH]  starts Xvfb on a free display (a screen of 1280x1024 or
#                    WxH), exports DISPLAY, a private XDG_RUNTIME_DIR under DIR
#                    and QT_QPA_PLATFORM=xcb
#   stop_xvfb        stops it again, with its window manager (call it from the
#                    caller's EXIT trap)
#   start_wm WM DIR  starts the window manager WM (openbox, icewm, fluxbox,
#                    xfwm4, metacity) on it, its files under DIR, and waits
#                    until it manages the screen; xfwm4 needs a D-Bus session
#   start_openbox DIR  the same for openbox
#   map_cyrillic_keys  gives every Cyrillic letter a key of its own, so that
#                    xdotool types it without remapping a key as it goes
#   within CMD...    runs CMD until it succeeds, for up to $patience s (default 5)
#   wait_until S CMD...  the same for up to S seconds
#   ended PID        whether the process has ended
#   frame_of WINDOW  "x y width height" of the window manager's frame around it
#                    (framed WINDOW: whether the manager has said what it is)
#   read_screen      the screen's size: $screen_width, $screen_height
#   read_room        the work area (the screen without the manager's panels):
#                    $room_left, $room_top, $room_right, $room_bottom
#   clipboard        what the clipboard holds
#   copied_over TEXT KEY...  presses the keys, then prints what the clipboard
#                    holds once it no longer holds TEXT
#   copy_of KEY...   the same from an empty clipboard
#   stand_in_browser   records the addresses the program opens in $work/opened
#   expect_exit WHAT   waits up to 20 s for $pid to end, with exit code 0

xvfb_pid=""
wm_pid=""

start_xvfb() {
  _dir=$1
  # Xvfb picks a free display itself and writes its number once it takes
  # clients: two tests starting at once can never end up on one display.
  # -noreset: the key map set for a test stays when its last client goes.
  : >"$_dir/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -dpi 96 -nolisten tcp -noreset \
    3>"$_dir/xvfb.display" >"$_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  _tries=0
  while [ "$_tries" -lt 400 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
    _n=$(cat "$_dir/xvfb.display")
    case $_n in
      *[0-9]*)
        mkdir -p "$_dir/xdg-runtime" && chmod 700 "$_dir/xdg-runtime"
        export DISPLAY=":$_n" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$_dir/xdg-runtime"
        return 0
        ;;
    esac
    sleep 0.05
    _tries=$((_tries + 1))
  done
  stop_xvfb
  echo "Xvfb did not start (see $_dir/xvfb.log)" >&2
  return 1
}

start_wm() {
  _wm=$1
  _home="$2/$_wm-home"
  mkdir -p "$_home"
  case $_wm in
    openbox) set -- openbox --sm-disable ;;
    icewm) set -- icewm ;;
    fluxbox)
      # Its default keys take three raw key codes (volume) that the Cyrillic letters use.
      mkdir -p "$_home/.fluxbox"
      [ -f /etc/X11/fluxbox/keys ] && grep -v '^[0-9]' /etc/X11/fluxbox/keys >"$_home/.fluxbox/keys"
      set -- fluxbox
      ;;
    xfwm4) set -- xfwm4 --compositor=off ;;
    metacity) set -- metacity ;;
    *) echo "start_wm: no window manager '$_wm'" >&2; return 1 ;;
  esac
  HOME="$_home" XDG_CONFIG_HOME="$_home/config" XDG_CACHE_HOME="$_home/cache" \
    XDG_DATA_HOME="$_home/data" "$@" >"$_home.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      # The check window names the manager once it has set itself up.
      _check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed 's/.* //')
      xprop -id "$_check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "$_wm did not start (log: $_home.log)" >&2
  return 1
}

start_openbox() { start_wm openbox "$1"; }

map_cyrillic_keys() {
  _code=160
  _args=""
  for _letter in a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse \
                 che sha shcha hardsign yeru softsign e yu ya io; do
    _upper=$(echo "$_letter" | tr '[:lower:]' '[:upper:]')
    _args="$_args -e 'keycode $_code = Cyrillic_$_letter Cyrillic_$_upper'"
    _code=$((_code + 1))
  done
  eval "xmodmap $_args"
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

# Runs the command until it succeeds, for up to $1 seconds.
wait_until() {
  _tries=$(($1 * 20))
  shift
  for _ in $(seq "$_tries"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
within() { wait_until "${patience:-5}" "$@"; }
ended() { ! kill -0 "$1" 2>/dev/null; }

# The screen's size, and the work area: read the latter once the manager has framed
# a window, by when it has set its panels up.
# shellcheck disable=SC2034 # the caller's
read_screen() {
  # shellcheck disable=SC2046
  set -- $(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
  screen_width=$1
  screen_height=$2
}
# shellcheck disable=SC2034 # the caller's
read_room() {
  # shellcheck disable=SC2046
  set -- $(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr ',' ' ') 0 0 "$screen_width" \
    "$screen_height"
  room_left=$1
  room_top=$2
  room_right=$(($1 + $3))
  room_bottom=$(($2 + $4))
}

# What the clipboard holds; what keys copy into it, however long the program takes.
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
not_clipboard() { [ "$(clipboard)" != "$1" ]; }
copied_over() {
  _before=$1
  shift
  xdotool key --delay 40 "$@"
  within not_clipboard "$_before" || { echo "(nothing copied)"; return 0; }
  clipboard
}
copy_of() {
  printf '' | xclip -selection clipboard
  copied_over "" "$@"
}

# "x y width height" of a window's client area, and of its frame around it (once the
# window manager has said what the frame is).
client_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                           /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
extents_of() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr ',' ' '; }
framed() { [ -n "$(extents_of "$1")" ]; }
frame_of() {
  # shellcheck disable=SC2046
  set -- $(client_of "$1") $(extents_of "$1")
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}

# A stand-in browser: every address the program asks to open lands in
# $work/opened, one a line; its folder goes first on PATH.
stand_in_browser() {
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<EOS
#!/bin/sh
echo "\$*" >>"$work/opened"
EOS
  chmod +x "$work/bin/xdg-open"
  : >"$work/opened"
  export PATH="$work/bin:$PATH"
}

# Waits up to 20 s for the program in $pid to end and expects exit code 0; $1
# says after what.
expect_exit() {
  wait_until 20 ended "$pid" || fail "$1: the program did not end"
  _code=0
  wait "$pid" || _code=$?
  pid=""
  expect_eq "$1: exit code" "$_code" 0
}
