#!/bin/sh
# The real program at every scale up to 3x, on a 1024 x 768 and a 1280 x 1024 screen,
# under the window managers: both windows inside the work area, the main window
# centred, at its designed size where it fits; every control whole inside its window
# or reached by scrolling, and in sight once it has the focus (scale_tree.py reads them
# over AT-SPI); the program's exit code. Screenshots of each case are left in
# OUTPUT-DIR when one is given.
#   scale_larviks.sh PATH-TO-LARVIKS SOURCE-DIR VERSION [OUTPUT-DIR]
set -eu
larviks=$1
source_dir=$2
version=$3
shots=${4:-}
. "$source_dir/scripts/lib/xvfb.sh"

# scale, how it is set (Qt's factor, a font DPI, the X resource), screen, manager
cases="
1    factor 1280x1024 openbox
1.5  font   1280x1024 openbox
2    factor 1280x1024 openbox
3    factor 1280x1024 openbox
1    factor 1024x768  openbox
1.25 factor 1024x768  openbox
1.5  font   1024x768  openbox
2    xft    1024x768  openbox
2.5  factor 1024x768  openbox
3    factor 1024x768  openbox
3    factor 1024x768  icewm
3    factor 1024x768  fluxbox
3    factor 1280x1024 xfwm4
2    factor 1024x768  metacity
"

begin_session
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

cat >"$work/session.sh" <<'EOS'
#!/bin/sh
set -eu
larviks=$1 work=$2 source_dir=$3 version=$4 scale=$5 how=$6 wm=$7 shots=$8
. "$source_dir/scripts/lib/xvfb.sh"
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
start_wm "$wm" "$work"
what="${scale}x on $(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }') under $wm"
case $how in
  font) QT_FONT_DPI=$(awk -v s="$scale" 'BEGIN { print 96 * s }') "$larviks" >"$work/run.log" 2>&1 & ;;
  xft)
    echo "Xft.dpi: $(awk -v s="$scale" 'BEGIN { print 96 * s }')" | xrdb -merge
    "$larviks" >"$work/run.log" 2>&1 &
    ;;
  *) QT_SCALE_FACTOR=$scale "$larviks" >"$work/run.log" 2>&1 & ;;
esac
pid=$!
main=$(wait_window "Ларвикс $version") || fail "$what: the main window never showed"
within framed "$main" || fail "$what: the manager never framed the main window"
# As a user would click it: a manager may leave a new window without the focus.
xdotool windowactivate "$main" 2>/dev/null || true
read_screen
read_room

# Inside the work area; centred on the screen where it fits, else at the area's start:
# to a pixel or two, or within the room left for a frame where the manager never tells
# the frame before it maps the window (fluxbox).
slack=2
[ "$wm" != fluxbox ] || slack=8
inside_room() {
  [ "$1" -ge "$room_left" ] && [ "$2" -ge "$room_top" ] &&
    [ $(($1 + $3)) -le "$room_right" ] && [ $(($2 + $4)) -le "$room_bottom" ]
}
centred() {  # start length screen-length room-start room-end
  if [ "$2" -gt $(($5 - $4)) ]; then
    [ "$1" -eq "$4" ]
  else
    _ideal=$((($3 - $2) / 2))
    [ "$_ideal" -ge "$4" ] || _ideal=$4
    [ $((_ideal + $2)) -le "$5" ] || _ideal=$(($5 - $2))
    [ $(($1 - _ideal)) -le "$slack" ] && [ $((_ideal - $1)) -le "$slack" ]
  fi
}
# shellcheck disable=SC2046
set -- $(frame_of "$main") $(client_of "$main")
inside_room "$1" "$2" "$3" "$4" || fail "$what: the main window's frame $1 $2 $3 $4 leaves the work area"
centred "$1" "$3" "$screen_width" "$room_left" "$room_right" &&
  centred "$2" "$4" "$screen_height" "$room_top" "$room_bottom" ||
  fail "$what: the main window's frame at $1,$2 ($3 x $4) is not centred on $screen_width x $screen_height"
designed=$(awk -v s="$scale" 'BEGIN { printf "%d %d", 932 * s + 0.5, 252 * s + 0.5 }')
if [ $((${designed% *} + $3 - $7)) -le $((room_right - room_left)) ] &&
  [ $((${designed#* } + $4 - $8)) -le $((room_bottom - room_top)) ]; then
  [ "$7 $8" = "$designed" ] || fail "$what: the main window is $7 x $8, not its designed $designed"
fi
[ -z "$shots" ] || import -window root "$shots/main-$scale-$wm-$screen_width.png"
/usr/bin/python3 "$source_dir/tests/scale_tree.py" "Ларвикс $version" "$scale" \
  "$room_left" "$room_top" "$room_right" "$room_bottom" "$what" "$shots" \
  "$shots/about-$scale-$wm-$screen_width.png"
expect_exit "Exit at $what"
EOS
chmod +x "$work/session.sh"
while read -r scale how screen wm; do
  [ -n "$scale" ] || continue
  start_xvfb "$work" "$screen"
  dbus-run-session -- "$work/session.sh" "$larviks" "$work" "$source_dir" "$version" "$scale" \
    "$how" "$wm" "$shots" >"$work/session.log" 2>&1 </dev/null ||
    { grep -v 'dbus-daemon\|SpiRegistry' "$work/session.log" >&2; exit 1; }
  grep '^scale' "$work/session.log"
  stop_xvfb
done <<EOF
$cases
EOF
echo "scales: passed at every scale, screen and manager"
