#!/bin/sh
# End to end: the real program on an Xvfb of its own, driven as a user drives it.
# With no window manager ("bare"), or under one for what only a window manager shows:
# where the frames go, stacking, minimising, closing and showing again, at 2x too.
#   e2e_larviks.sh bare|openbox|icewm|fluxbox PATH-TO-LARVIKS SOURCE-DIR QT-PLUGIN-DIR
#                  VERSION SITE-URL [CLIPBOARD-OWNER]
set -eu
mode=$1
larviks=$2
source_dir=$3
plugins=$4
version=$5
site_url=$6
clipboard_owner=${7:-}
# The main window's title, as a pattern and as it reads.
title_pattern="Ларвикс $(echo "$version" | sed 's/\./\\./g')"
title="Ларвикс $version"
about_pattern="О программе\.\.\."
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"
map_cyrillic_keys

stand_in_browser

selection_is() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }
# What the test's clipboard owner has said; a window that no longer exists.
owner_says() { grep -q "^$1" "$work/owner.log"; }
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
# The list of state series for a pair, as the program writes it.
state_list() {
  _list=""
  for _l in А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Э Ю Я; do
    _list="${_list:+$_list, }$1$_l"
  done
  echo "$_list"
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
hidden() { ! viewable "$1"; }
# The top-level window that holds a client: the window manager's frame around it.
root_id=""
frame_window() {
  [ -n "$root_id" ] || root_id=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  _w=$(printf '0x%x' "$1")
  while :; do
    _parent=$(xwininfo -id "$_w" -tree | awk '/Parent window id:/ { print $4 }')
    [ "$_parent" = "$root_id" ] && break
    _w=$_parent
  done
  echo "$_w"
}
# Whether window $1 lies in front of window $2, as the X server stacks them (some managers
# let their _NET_CLIENT_LIST_STACKING lag).
in_front() {
  _upper=$(frame_window "$1")
  _lower=$(frame_window "$2")
  xwininfo -root -children | awk -v upper="$_upper" -v lower="$_lower" '
    $1 == upper { u = NR } $1 == lower { l = NR } END { exit !(u && l && u < l) }'
}
focused() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
active() {
  [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.* //; s/,.*//')" = "$(printf '0x%x' "$1")" ]
}
same_frame() { [ "$(frame_of "$1")" = "$2" ]; }
off_task_bar() {
  xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_SKIP_TASKBAR' &&
    xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_SKIP_PAGER'
}
# The prefix box's text, read back through the clipboard.
edit1_text() {
  xdotool mousemove --window "$main" 260 33 click 1
  copy_of ctrl+a ctrl+c
}
# Clicks into the main window's prefix box and empties it.
empty_edit1() {
  xdotool mousemove --window "$main" 260 33 click 1
  xdotool key --delay 40 ctrl+a BackSpace
}
# Gives a window the keyboard focus, through the window manager where there is one.
focus() {
  if [ -n "$wm_pid" ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}
# Shows the About window with Alt+п from the main window.
show_about() {
  focus "$main"
  xdotool key --delay 60 alt+Cyrillic_pe
}
# Closes the About window with the key $1: that only hides it.
close_about() {
  focus "$about"
  xdotool key --delay 60 "$1"
  wait_window "$about_pattern" gone || fail "$1 did not hide the About window"
  kill -0 "$pid" || fail "closing the About window ended the program"
}
# Ends the program with Alt+х from the main window; it must exit with code 0.
exit_by_alt_x() {
  focus "$main"
  xdotool key --delay 60 alt+Cyrillic_ha
  expect_exit "exit code after Alt+х"
}
# Sends signal $1 to the program and expects it to end with code 0.
end_by_signal() {
  kill "-$1" "$pid"
  expect_exit "exit code after SIG$1"
}
start_larviks() {
  "$larviks" >"$work/run.log" 2>&1 &
  pid=$!
  main=$(wait_window "$title_pattern") || fail "the main window never showed ($mode)"
}
# Typing goes on after the pair is rewritten: the caret stays at its end.
typing_goes_on() {
  empty_edit1
  xdotool type --delay 60 "1мо"
  expect_eq "Edit1 after typing 1мо" "$(edit1_text)" "Мо"
  empty_edit1
  xdotool type --delay 60 "мо"
  xdotool key --delay 60 BackSpace
  expect_eq "Edit1 after typing мо and Backspace" "$(edit1_text)" "М"
}

if [ "$mode" = bare ]; then
  # ---- No window manager.
  "$larviks" -style windows -reverse >"$work/out.log" 2>&1 &
  pid=$!
  main=$(wait_window "$title_pattern") || fail "the main window never showed"
  expect_eq "title" "$(xdotool getwindowname "$main")" "$title"
  xwininfo -id "$main" | grep -q 'Width: 932' || fail "main window width"
  xwininfo -id "$main" | grep -q 'Height: 252' || fail "main window height"
  # The plate's own icon, and square ones for window managers that want them.
  for size in "32 x 27" "16 x 16" "32 x 32" "48 x 48" "64 x 64"; do
    xprop -id "$main" _NET_WM_ICON | grep -q "Icon ($size)" || fail "no $size window icon"
  done

  xdotool windowfocus --sync "$main"
  xdotool type --delay 60 "мо"
  # Tab enters the list box from the keyboard, which selects it all.
  expect_eq "state-series list" "$(copy_of Tab ctrl+c)" "$(state_list МО)"
  expect_eq "private-series list" "$(copy_of Tab Tab Tab Tab ctrl+c)" "аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, оМО, пМО, рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО"

  # A list wider than its box shows from its first entry: a click on the box's left edge
  # puts the cursor before the first character, and Shift+End takes the whole list.
  empty_edit1
  xdotool type --delay 60 "мм"
  # Once the pair is rewritten, the lists are written too.
  expect_eq "Edit1 after typing мм" "$(edit1_text)" "ММ"
  xdotool mousemove --window "$main" 21 80 click 1
  expect_eq "state-series list shown from its start" "$(copy_of shift+End ctrl+c)" \
    "$(state_list ММ)"
  typing_goes_on

  # A paste of several lines keeps what precedes the first line break, by Ctrl+V and by
  # the middle button (the selection).
  empty_edit1
  select_text clipboard "$(printf 'м\nо')"
  expect_eq "Edit1 after pasting two lines" "$(copied_over "$(printf 'м\nо')" ctrl+v ctrl+a ctrl+c)" "м"
  empty_edit1
  select_text primary "$(printf 'мо\nсква')"
  xdotool mousemove --window "$main" 260 33 click 2
  expect_eq "Edit1 after pasting two lines with the middle button" "$(copy_of ctrl+a ctrl+c)" "МО"

  # A clipboard owner that never answers, one that ends in the middle of its answer and
  # one that answers with no text: the window goes on meanwhile, the paste is given up
  # (its request's window goes), and the box keeps what it held.
  [ -n "$clipboard_owner" ] ||
    skipped "pastes from badly behaved clipboard owners" "the build has no clipboard_owner (xcb)"
  for owner in ${clipboard_owner:+silent dies junk}; do
    empty_edit1
    xdotool type --delay 60 "м"
    "$clipboard_owner" "$owner" >"$work/owner.log" 2>&1 &
    owner_pid=$!
    within owner_says ready || fail "the $owner clipboard owner did not start"
    xdotool key ctrl+v
    within owner_says asked || fail "a paste did not ask the $owner clipboard owner"
    requestor=$(sed -n 's/^asked //p' "$work/owner.log" | head -n 1)
    # Typed and selected meanwhile, read back through the selection: the clipboard
    # stays the owner's.
    select_text primary 'nothing selected'
    xdotool type --delay 60 "о"
    xdotool mousemove --window "$main" 260 33 click --repeat 2 1
    within selection_is "МО" ||
      fail "the window did not answer while a paste from a $owner owner waited"
    within gone "$requestor" || fail "the paste from a $owner owner was never given up"
    expect_eq "Edit1 after pasting from a $owner owner" "$(edit1_text)" "МО"
    kill "$owner_pid" 2>/dev/null || true
    wait "$owner_pid" 2>/dev/null || true
  done

  # About: shown by Alt+п at its place, a window of its own off the task bar; a link
  # opens its address once.
  xdotool key --delay 60 alt+Cyrillic_pe
  about=$(wait_window "$about_pattern") || fail "Alt+п did not show the About window"
  xwininfo -id "$about" | grep -q 'Absolute upper-left X:  400' || fail "About window x"
  xwininfo -id "$about" | grep -q 'Absolute upper-left Y:  295' || fail "About window y"
  xprop -id "$about" WM_TRANSIENT_FOR | grep -q 'not found' || fail "About window is a transient"
  off_task_bar "$about" || fail "About window is not kept off the task bar and pager"
  xprop -id "$about" _NET_WM_ICON | grep -q 'Icon (32 x 27)' || fail "About window has no plate icon"
  # The site link: About window + frame (2, 0) + label (58, 142), a little inside.
  xdotool mousemove 465 442 click 1
  within test -s "$work/opened" || fail "the site link opened nothing"
  expect_eq "opened addresses" "$(cat "$work/opened")" "$site_url"

  close_about alt+Cyrillic_ze

  # Ending with the About window open ends both, with exit code 0.
  show_about
  wait_window "$about_pattern" >/dev/null || fail "the About window did not come back"
  within focused "$about" || fail "the About window came back without the focus"
  exit_by_alt_x

  # A hang-up ignored at start (nohup) stays ignored; otherwise it ends the program cleanly.
  (trap '' HUP && exec "$larviks") >"$work/nohup.log" 2>&1 &
  pid=$!
  main=$(wait_window "$title_pattern") || fail "the main window never showed with SIGHUP ignored"
  kill -HUP "$pid"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "SIGHUP ended a program started with it ignored"
  end_by_signal TERM
  start_larviks
  end_by_signal HUP

  # Standard error on a pipe whose reader has gone, and a warning forced (a runtime
  # folder others may read): the write fails quietly, the window shows, Exit gives 0.
  mkdir -m 755 "$work/open-runtime"
  XDG_RUNTIME_DIR="$work/open-runtime" python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
read_end, write_end = os.pipe()
os.close(read_end)
os.dup2(write_end, 2)
os.execv(sys.argv[1], sys.argv[1:])' "$larviks" >/dev/null &
  pid=$!
  main=$(wait_window "$title_pattern") || fail "with standard error on a closed pipe no window showed"
  exit_by_alt_x

  # Without Qt's translations the program still starts, in English.
  mkdir "$work/no-texts"
  cp "$larviks" "$work/no-texts/larviks"
  printf '[Paths]\nPlugins=%s\nTranslations=%s\n' "$plugins" "$work/none" >"$work/no-texts/qt.conf"
  "$work/no-texts/larviks" >"$work/no-texts.log" 2>&1 &
  pid=$!
  main=$(wait_window "$title_pattern") ||
    { cat "$work/no-texts.log" >&2; fail "without Qt's translations the program did not start"; }
  end_by_signal TERM
  echo "e2e, no window manager: all checks passed"
  exit 0
fi

# ---- Under a window manager.

start_wm "$mode" "$work" || fail "$mode did not start"
read_screen

# The frame ($1..$4) lies inside the work area.
inside() { [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$room_right" ] &&
  [ $(($2 + $4)) -le "$room_bottom" ]; }

start_larviks
within framed "$main" || fail "$mode never gave the main window a frame"
read_room
# Centred frame and all, where it was first mapped: no jump afterwards.
placed=$(frame_of "$main")
sleep 0.3
expect_eq "main window frame a moment after mapping" "$(frame_of "$main")" "$placed"
# shellcheck disable=SC2086
set -- $placed
off_centre_x=$((2 * $1 + $3 - screen_width))
off_centre_y=$((2 * $2 + $4 - screen_height))
[ "${off_centre_x#-}" -le 4 ] && [ "${off_centre_y#-}" -le 4 ] ||
  fail "under $mode the main window's frame $placed is not centred on the ${screen_width}x$screen_height screen within 2 pixels"
off_task_bar "$main" && fail "the main window is kept off the task bar"
focus "$main"
typing_goes_on

# The About window's frame at its place; either window may lie in front.
show_about
about=$(wait_window "$about_pattern") || fail "Alt+п did not show the About window"
within framed "$about" || fail "$mode never gave the About window a frame"
within same_frame "$about" "400 295 $(frame_of "$about" | cut -d' ' -f3-)" ||
  fail "About window frame $(frame_of "$about") is not at 400, 295"
xprop -id "$about" WM_TRANSIENT_FOR | grep -q 'not found' || fail "About window is a transient"
off_task_bar "$about" || fail "About window is not kept off the task bar and pager"
within in_front "$about" "$main" && within active "$about" ||
  fail "the About window did not come in front"
# A click on the main window beside the About window brings the main window in front.
xdotool mousemove --window "$main" 10 200 click 1
within in_front "$main" "$about" || fail "a click on the main window left the About window in front"
xdotool key --delay 60 alt+Cyrillic_pe
within in_front "$about" "$main" && within active "$about" ||
  fail "Alt+п did not bring the About window back in front"

# Minimising the main window takes the About window with it; restoring brings both.
xdotool windowminimize "$main"
within hidden "$main" && within hidden "$about" ||
  fail "minimising the main window left a window showing under $mode"
xdotool windowactivate "$main"
within viewable "$main" && within viewable "$about" ||
  fail "restoring the main window did not bring both windows back under $mode"

# Closing the About window (Alt+F4, as its close box) only hides it: the same X window
# comes back where the user left it, still off the task bar.
moved_away() { [ "$(frame_of "$about" | cut -d' ' -f1-2)" != "400 295" ]; }
xdotool windowmove "$about" 300 200
within moved_away || fail "the About window did not move"
# xdotool may move it again to make up for the frame: where it comes to rest.
moved=$(frame_of "$about")
for _ in $(seq 50); do
  sleep 0.1
  [ "$(frame_of "$about")" = "$moved" ] && break
  moved=$(frame_of "$about")
done
close_about alt+F4
show_about
expect_eq "About window after closing and showing again" \
  "$(wait_window "$about_pattern")" "$about"
within same_frame "$about" "$moved" ||
  fail "About window came back at $(frame_of "$about"), not $moved"
off_task_bar "$about" || fail "About window shown again is not kept off the task bar"
within active "$about" || fail "the About window came back inactive"

# Minimised alone, the About window comes back with the About button.
xdotool windowminimize "$about"
within hidden "$about" || fail "the About window did not minimise under $mode"
show_about
within viewable "$about" || fail "the About button did not bring back a minimised About window"
within active "$about" || fail "the About window came back inactive"
exit_by_alt_x

# At twice the scale the main window is wider than the screen: it narrows to fit, its
# frame inside the work area, and the About window is moved in from its place as far
# as needed.
QT_SCALE_FACTOR=2 "$larviks" >"$work/scaled.log" 2>&1 &
pid=$!
main=$(wait_window "$title_pattern") || fail "the main window never showed at 2x"
within framed "$main" || fail "$mode never gave the main window a frame at 2x"
# shellcheck disable=SC2046
set -- $(client_of "$main")
[ "$3" -lt 1864 ] || fail "at 2x the window is $3 wide, as wide as designed"
# shellcheck disable=SC2046
inside $(frame_of "$main") ||
  fail "at 2x the main window's frame $(frame_of "$main") leaves the ${room_right}x$room_bottom work area"
show_about
about=$(wait_window "$about_pattern") || fail "Alt+п did not show the About window at 2x"
within framed "$about" || fail "$mode never gave the About window a frame at 2x"
# shellcheck disable=SC2046
inside $(frame_of "$about") ||
  fail "at 2x the About window's frame $(frame_of "$about") leaves the ${room_right}x$room_bottom work area"
end_by_signal TERM
echo "e2e under $mode: all checks passed"
