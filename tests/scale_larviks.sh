#!/bin/sh
# The real program at 1x, 1.5x (a font DPI of 144) and 2x on a 1280 x 1024 screen under
# openbox: the main window at its designed size where it fits, narrowed to fit where
# it does not; both frames inside the work area; every control whole inside its window
# (scale_tree.py reads them over AT-SPI); the program's exit code. Screenshots of each
# scale are left in OUTPUT-DIR when one is given.
#   scale_larviks.sh PATH-TO-LARVIKS SOURCE-DIR VERSION [OUTPUT-DIR]
set -eu
larviks=$1
source_dir=$2
version=$3
shots=${4:-}
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"
start_openbox "$work"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

cat >"$work/session.sh" <<'EOS'
#!/bin/sh
set -eu
larviks=$1 work=$2 source_dir=$3 version=$4 scale=$5 shots=$6
. "$source_dir/scripts/lib/xvfb.sh"
case $scale in
  1.5) QT_FONT_DPI=144 "$larviks" >"$work/run.log" 2>&1 & ;;
  *) QT_SCALE_FACTOR=$scale "$larviks" >"$work/run.log" 2>&1 & ;;
esac
pid=$!
main=$(wait_window "Ларвикс $version") || fail "the main window never showed at ${scale}x"
within framed "$main" || fail "openbox never gave the main window a frame"
# shellcheck disable=SC2046
set -- $(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr ',' ' ')
left=$1 top=$2 right=$(($1 + $3)) bottom=$(($2 + $4))
# shellcheck disable=SC2046
set -- $(frame_of "$main") $(client_of "$main")
[ "$1" -ge "$left" ] && [ "$2" -ge "$top" ] && [ $(($1 + $3)) -le "$right" ] &&
  [ $(($2 + $4)) -le "$bottom" ] || fail "at ${scale}x the main window's frame $1 $2 $3 $4 leaves the work area"
designed=$(awk -v s="$scale" 'BEGIN { printf "%d %d", 932 * s + 0.5, 252 * s + 0.5 }')
if [ $((${designed% *} + $3 - $7)) -le $((right - left)) ]; then
  [ "$7 $8" = "$designed" ] || fail "at ${scale}x the main window is $7 x $8, not its designed $designed"
else
  [ "$7" -lt "${designed% *}" ] || fail "at ${scale}x the main window is $7 wide, too wide to fit"
fi
[ -z "$shots" ] || import -window root "$shots/main-$scale.png"
/usr/bin/python3 "$source_dir/tests/scale_tree.py" "Ларвикс $version" "$scale" \
  "$left" "$top" "$right" "$bottom"
expect_exit "Exit at ${scale}x"
EOS
chmod +x "$work/session.sh"
for scale in 1 1.5 2; do
  dbus-run-session -- "$work/session.sh" "$larviks" "$work" "$source_dir" "$version" "$scale" \
    "$shots" >"$work/session.log" 2>&1 </dev/null || { grep -v 'dbus-daemon\|SpiRegistry' "$work/session.log" >&2; exit 1; }
done
echo "scales: passed at 1x, 1.5x and 2x"
