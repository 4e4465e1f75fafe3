# shellcheck shell=sh
# shellcheck disable=SC2154 # $work and $pid are scripts/lib/xvfb.sh's, sourced first
# Sourced after scripts/lib/xvfb.sh by the scripts that draw the documents' pictures
# (scripts/screenshot, scripts/screenshot-windows) and by the tests that hold the
# pictures in docs/ to what the programs show now (ImageMagick's import and compare).
#   differing A B        how many pixels of A and B differ by more than 10 % in a
#                        channel ("size" when their sizes differ)
#   same_picture A B     whether that is at most 0.1 % of the pixels: a caret that
#                        blinks, never a border or a line of text
#   picture_of WINDOW FILE REFERENCE [BEFORE]  a picture of WINDOW in FILE: with a
#                        REFERENCE, once it is the same picture (up to 20 s; else the
#                        last one is left in FILE and it fails); with "" for it, once
#                        something is drawn, it differs from the picture BEFORE and
#                        two in a row agree (up to 20 s)
#   windows_picture LARVIKS.EXE FILE [REFERENCE]  larviks.exe and its About window
#                        under wine, in a wine session (scripts/lib/wine.sh)
#   window_pictures LARVIKS DIR [MAIN-REFERENCE [ABOUT-REFERENCE]]  the Qt program's
#                        main window with "мо" typed (DIR/main-window.png) and its
#                        About window (DIR/about-window.png), on the X server of the
#                        session with its Cyrillic keys mapped; each held to its
#                        reference picture where one is given

differing() {
  [ "$(identify -format '%w %h' "$1")" = "$(identify -format '%w %h' "$2")" ] || { echo size; return 0; }
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | sed 's/ .*//' || true
}

same_picture() {
  _differing=$(differing "$1" "$2")
  [ "$_differing" != size ] || return 1
  # shellcheck disable=SC2046 # width and height
  set -- $(identify -format '%w %h' "$1")
  [ $((_differing * 1000)) -le $(($1 * $2)) ]
}

# More than the two colours of an empty window and its frame.
drawn() { [ "$(identify -format '%k' "$1")" -gt 2 ]; }

picture_of() {
  _last="$2.previous.png"
  : >"$_last"
  _tries=100
  while [ "$_tries" -gt 0 ]; do
    import -window "$1" "$2"
    if [ -n "$3" ]; then
      same_picture "$2" "$3" && break
    elif drawn "$2" && [ "$(compare -metric AE "$2" "$_last" null: 2>&1)" = 0 ] &&
         { [ -z "${4:-}" ] || ! same_picture "$2" "$4"; }; then
      break
    fi
    cp "$2" "$_last"
    _tries=$((_tries - 1))
    sleep 0.2
  done
  rm -f "$_last"
  [ "$_tries" -gt 0 ]
}

window_pictures() {
  "$1" >"$work/larviks.log" 2>&1 &
  # shellcheck disable=SC2034 # the session's: end_session ends the program
  pid=$!
  _main=$(wait_window 'Ларвикс [0-9.]*') || fail "the main window never showed"
  xdotool windowfocus --sync "$_main"
  picture_of "$_main" "$work/empty.png" "" || fail "the main window was never drawn"
  xdotool type --delay 60 "мо"
  picture_of "$_main" "$2/main-window.png" "${3:-}" "$work/empty.png" ||
    fail "the main window after typing мо: $(differing "$2/main-window.png" "$3") pixels of $2/main-window.png differ from $3"
  xdotool key alt+Cyrillic_pe
  _about=$(wait_window 'О программе\.\.\.') || fail "the About window never showed"
  picture_of "$_about" "$2/about-window.png" "${4:-}" ||
    fail "the About window: $(differing "$2/about-window.png" "$4") pixels of $2/about-window.png differ from $4"
}

# larviks.exe under wine in a wine desktop of its own, 1000 x 664 (wine draws the
# Windows frames there), "мо" typed and the About window shown over the main window,
# into FILE; held to REFERENCE when one is given. In a wine session
# (scripts/lib/wine.sh's begin_wine_session) on its prefix.
windows_picture() {
  run_exe explorer /desktop=larviks,1000x664 "$1"
  _desktop=$(wait_exe_window "larviks - Wine desktop") || fail "the wine desktop never showed"
  xdotool windowactivate --sync "$_desktop"
  # Only the desktop is an X window: the program's drawing is seen in its picture.
  picture_of "$_desktop" "$work/started.png" "" || fail "larviks.exe never drew its window"
  xdotool type --delay 80 "мо"
  picture_of "$_desktop" "$work/typed.png" "" "$work/started.png" || fail "larviks.exe never showed the lists of мо"
  xdotool key --delay 80 alt+Cyrillic_pe
  picture_of "$_desktop" "$2" "${3:-}" "$work/typed.png" ||
    fail "larviks.exe with its About window: $(differing "$2" "${3:-$work/typed.png}") pixels of $2 differ from ${3:-the picture before}"
}
