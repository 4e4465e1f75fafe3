#!/bin/sh
# Where the windows' frames land under a window manager, RUNS times over, at 1x and
# 2x: the main window's frame centred within 2 pixels (at 2x, where it does not fit,
# starting at the screen's left edge), the About window's at its place (at 2x moved in
# as far as needed), both inside the work area. Any miss fails, with its numbers.
#   placement_larviks.sh PATH-TO-LARVIKS SOURCE-DIR WM [RUNS]
set -eu
larviks=$1
source_dir=$2
wm=$3
runs=${4:-1}
# xfwm4 takes its settings over D-Bus: a session of its own. The services the bus
# starts (xfconfd) may outlive the session a while, so the session writes to a file:
# a service left holding this test's pipes would keep CTest waiting. GTK's
# accessibility bridge stays off, or xfwm4 starts an accessibility bus too.
if [ "$wm" = xfwm4 ] && [ -z "${LARVIKS_PLACEMENT_SESSION:-}" ]; then
  out=$(mktemp)
  status=0
  NO_AT_BRIDGE=1 LARVIKS_PLACEMENT_SESSION=1 dbus-run-session -- "$0" "$@" >"$out" 2>&1 </dev/null ||
    status=$?
  grep -v 'dbus-daemon\|SpiRegistry' "$out" || true
  rm -f "$out"
  exit "$status"
fi
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"
map_cyrillic_keys
start_wm "$wm" "$work" || fail "$wm did not start"
read_screen

misses=0
miss() {
  echo "MISS under $wm, run $run at ${scale}x: $*" >&2
  misses=$((misses + 1))
}
# A frame starting at $2, $3 long, on an axis of the screen $1 long: centred within 2
# pixels inside the room [$4, $5), or, too long for it, starting at its start.
centred() {
  if [ "$3" -gt $(($5 - $4)) ]; then
    [ "$2" -ge "$4" ] && [ "$2" -le $(($4 + 1)) ]
  else
    _off=$((2 * $2 + $3 - $1))
    [ "${_off#-}" -le 4 ] && [ "$2" -ge "$4" ] && [ $(($2 + $3)) -le "$5" ]
  fi
}

run=1
while [ "$run" -le "$runs" ]; do
  for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$larviks" >"$work/run.log" 2>&1 &
    pid=$!
    main=$(wait_window "Ларвикс [0-9.]*") || fail "the main window never showed"
    within framed "$main" || fail "$wm never gave the main window a frame"
    read_room
    # shellcheck disable=SC2046
    set -- $(frame_of "$main")
    centred "$screen_width" "$1" "$3" "$room_left" "$room_right" || miss "main window frame $* across"
    centred "$screen_height" "$2" "$4" "$room_top" "$room_bottom" || miss "main window frame $* down"

    xdotool windowactivate --sync "$main"
    xdotool key --delay 60 alt+Cyrillic_pe
    about=$(wait_window "О программе\.\.\.") || fail "Alt+п did not show the About window"
    within framed "$about" || fail "$wm never gave the About window a frame"
    # shellcheck disable=SC2046
    set -- $(frame_of "$about")
    if [ "$scale" = 1 ]; then
      [ "$1 $2" = "400 295" ] || miss "About window frame $*, not at 400, 295"
    else
      [ "$1" -ge "$room_left" ] && [ "$2" -ge "$room_top" ] && [ $(($1 + $3)) -le "$room_right" ] &&
        [ $(($2 + $4)) -le "$room_bottom" ] || miss "About window frame $* leaves the work area"
      # Moved in from its place only as far as needed: its far edges at the room's.
      [ $(($1 + $3)) -ge $((room_right - 1)) ] && [ $(($2 + $4)) -ge $((room_bottom - 1)) ] ||
        miss "About window frame $* moved in further than needed"
    fi
    kill "$pid"
    wait "$pid" || true
    pid=""
  done
  run=$((run + 1))
done
[ "$misses" -eq 0 ] || fail "$misses misses under $wm in $runs runs"
echo "placement under $wm: $runs runs at 1x and 2x, no miss"
