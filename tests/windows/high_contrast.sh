#!/bin/sh
# shellcheck disable=SC2046,SC2086 # the regions: a word each, split on purpose
# larviks.exe in the normal colour scheme and in two high-contrast ones set in
# the test prefix's registry (put back afterwards), High Contrast Black with
# yellow links and with light-blue ones: screenshots of both windows kept in
# SHOTS-DIR, and the contrast of the group boxes' captions and of the About
# window's links measured on them. The normal scheme keeps the links' blue;
# high contrast draws captions and links at 4.5:1 or more (the links in the
# hot-track colour) and no shadow, which a light hot-track colour would let
# stand out from the face and the text alike.
#   high_contrast.sh SOURCE-DIR LARVIKS.EXE VERSION SHOTS-DIR
set -eu
source_dir=$1
exe=$2
version=$3
shots=$4
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"

begin_wine_session
cp "$WINEPREFIX/user.reg" "$work/user.reg"
restore_scheme() {
  _scheme_status=$?
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  cp "$work/user.reg" "$WINEPREFIX/user.reg"
  # end_wine_session shows wine's log when the status it is handed failed.
  if [ "$_scheme_status" -ne 0 ]; then (exit "$_scheme_status") || end_wine_session; else end_wine_session; fi
}
trap restore_scheme EXIT
mkdir -p "$shots"
title_pattern="Ларвикс $(echo "$version" | sed 's/\./\\./g')"
measure() { python3 "$source_dir/tests/windows/contrast.py" "$@"; }

# A picture of WINDOW in FILE once REGION of it is drawn (holds two colours).
picture() {
  for _ in $(seq 100); do
    import -window "$1" "$2"
    measure "$2" 1.5 "drawn:$3" >/dev/null && return 0
    sleep 0.1
  done
  fail "$2: never drawn"
}

# Shows both windows and takes their pictures as $shots/$1-main.png and -about.png.
pictures() {
  run_exe "$exe"
  main=$(wait_exe_window "$title_pattern") || fail "$1: the main window never showed"
  xdotool windowactivate --sync "$main"
  xdotool key --delay 40 alt+Cyrillic_pe
  about=$(wait_exe_window "О программе\.\.\.") || fail "$1: Alt+п showed no About window"
  # Label1 and the picture's panel drawn.
  picture "$main" "$shots/$1-main.png" 12,21,100,13
  picture "$about" "$shots/$1-about.png" 294,38,133,71
  xdotool windowactivate --sync "$main"
  xdotool key --delay 40 alt+Cyrillic_ha
  expect_exit "$1: the program"
}

# Places in the client areas, from the layouts: the captions of GroupBox3 and
# GroupBox2, the start of each link (RxLabel1, 4, 6, 7).
captions="GroupBox3:22,51,300,13 GroupBox2:22,135,300,13"
links() {
  printf 'RxLabel1:82,256,40,14%s RxLabel4:198,182,40,14%s RxLabel6:253,182,40,14%s RxLabel7:58,142,40,14%s' \
    "$1" "$1" "$1" "$1"
}

pictures normal
measure "$shots/normal-about.png" 1 $(links '') >"$work/normal" || true
cat "$work/normal"
[ "$(grep -c 'text (0, 0, 255)' "$work/normal")" = 4 ] || fail "the links are not blue in the normal scheme"

# Each scheme: its name and its hot-track colour, as the registry gives it.
for scheme in "yellow:255 255 0" "light-blue:128 128 255"; do
  name=${scheme%%:*}
  hot=${scheme#*:}
  sed "s/^\"HotTrackingColor\"=.*/\"HotTrackingColor\"=\"$hot\"/" \
    "$source_dir/tests/windows/high_contrast.reg" >"$work/$name.reg"
  "$WINE" regedit "$work/$name.reg" >>"$work/wine.log" 2>&1
  "$WINESERVER" -w
  pictures "high-contrast-$name"
  measure "$shots/high-contrast-$name-main.png" 4.5 $captions ||
    fail "$name: a caption below 4.5:1 in high contrast"
  # The shadow would be the highlight colour, white in these schemes.
  measure "$shots/high-contrast-$name-about.png" 4.5 $(links ':255,255,255') ||
    fail "$name: a link below 4.5:1 or shadowed in high contrast"
  measure "$shots/high-contrast-$name-about.png" 1 $(links '') | grep -c "text ($(echo "$hot" | sed 's/ /, /g'))" | grep -qx 4 ||
    fail "$name: the links do not take the hot-track colour"
done
echo "high contrast: all checks passed (pictures in $shots)"
