#!/bin/sh
# The window where it cannot be shown, and with scales it cannot be drawn at: no display,
# one that cannot be reached, an unknown platform and a screen whose own settings scale it
# beyond 8x each end the program with one line and status 1; a scale setting out of range
# is brought back into it, said in one line, and the window shows and ends as ever.
#   start_larviks.sh PATH-TO-LARVIKS SOURCE-DIR VERSION
set -eu
larviks=$1
source_dir=$2
version=$3
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
begin_session
mkdir -p "$work/xdg-runtime" && chmod 700 "$work/xdg-runtime"
export XDG_RUNTIME_DIR="$work/xdg-runtime"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

# The line expected (a pattern: * for what Qt works out), then the environment the
# program starts in (env's arguments).
refused() {
  _line=$1
  shift
  _code=0
  env "$@" timeout 30 "$larviks" >"$work/out" 2>"$work/err" </dev/null || _code=$?
  expect_eq "$*: exit code" "$_code" 1
  # shellcheck disable=SC2254 # the line is a pattern
  case $(cat "$work/err") in
    "larviks: "$_line) ;;
    *) fail "$*: expected the one line 'larviks: $_line', got '$(cat "$work/err")'" ;;
  esac
}
refused "no display to show the window on: DISPLAY is not set" \
  -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
refused "no display to show the window on: DISPLAY is empty" \
  -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=
refused "cannot connect to the display \"$work/none:0\" (DISPLAY)" \
  -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$work/none:0"
refused "the Qt platform \"bogus\" (QT_QPA_PLATFORM) cannot start: it is unknown, or has no display" \
  QT_QPA_PLATFORM=bogus

start_xvfb "$work"
# A scale setting beyond the range: said, and the window shows at the range's end.
QT_SCALE_FACTOR=100 "$larviks" >"$work/out" 2>"$work/err" &
pid=$!
wait_window "Ларвикс $version" >/dev/null || fail "no window with QT_SCALE_FACTOR=100"
expect_eq "QT_SCALE_FACTOR=100: what it says" "$(head -n 1 "$work/err")" \
  "larviks: QT_SCALE_FACTOR=100 is out of range (0.25 to 8): taken as 8"
kill -TERM "$pid"
expect_exit "SIGTERM with QT_SCALE_FACTOR=100"
# The display's own font DPI, and two settings in range that multiply beyond it.
echo 'Xft.dpi: 100000' | xrdb -merge
refused "the screen \"*\" is scaled *x, its text *x, out of range (0.25 to 8): set QT_SCALE_FACTOR, or QT_FONT_DPI (96 for 1x), to bring it back"
echo 'Xft.dpi: 96' | xrdb -merge
refused "the screen \"*\" is scaled 64x, its text 64x, out of range (0.25 to 8): set QT_SCALE_FACTOR, or QT_FONT_DPI (96 for 1x), to bring it back" \
  QT_SCALE_FACTOR=8 QT_SCREEN_SCALE_FACTORS=8
echo "start: passed"
