#!/bin/sh
# larviks.exe under wine, driven as a user drives it: real keys (the Russian
# layout) and clicks on an X server of its own under openbox; the boxes read
# back through the clipboard (Ctrl+Insert: Ctrl with a Cyrillic letter is no
# Ctrl+C for wine). Every wait is for a state, with a time limit.
#   e2e_larviks_exe.sh LARVIKS.EXE SOURCE-DIR VERSION SITE-URL
set -eu
exe=$1
source_dir=$2
version=$3
site_url=$4
title_pattern="Ларвикс $(echo "$version" | sed 's/\./\\./g')"
about_pattern="О программе\.\.\."
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"
# shellcheck source=tests/support/final_states.sh
. "$source_dir/tests/support/final_states.sh"

begin_wine_session

# The controls' places in each window's client area, from the layouts.
for form in TForm1 TForm2; do
  python3 "$source_dir/tests/support/layout_places.py" "$source_dir/resources/layouts/$form.ui" \
    >"$work/$form.places" || fail "cannot read the layout $form.ui"
done
# A field of a control's line in a layout's places: place_of FORM CONTROL FIELD.
place_of() { awk -v name="$2" -v field="$3" '$1 == name { print $field }' "$work/$1.places"; }
# A click 8 pixels into a control and halfway down, inside it whatever its kind
# (a link label is as wide as its text): click WINDOW FORM CONTROL.
click() {
  left=$(place_of "$2" "$3" 2)
  [ -n "$left" ] || fail "the layout $2.ui has no $3"
  xdotool mousemove --window "$1" $((left + 8)) \
    $(($(place_of "$2" "$3" 3) + $(place_of "$2" "$3" 5) / 2)) click 1
}
click_main() { click "$main" TForm1 "$1"; }
click_edit1() { click_main Edit1; }

chars() { printf '%s' "$1" | wc -m; }
# "start ... end" of a list and its length in characters.
expect_list() {
  case "$2" in "$3"*"$4") ;; *) fail "$1: expected '$3 … $4', got '$2'" ;; esac
  expect_eq "$1 length" "$(chars "$2")" "$5"
}
# Edit1 emptied by keys, as a user empties it.
empty_edit1() {
  click_edit1
  xdotool key --delay 40 Home shift+End BackSpace
}
# What Edit1 holds: an empty box is shown by a character typed into it.
edit1_is() {
  if [ -z "$2" ]; then
    xdotool type --delay 40 "ж"
    expect_eq "$1 (Edit1 was empty: a letter typed stands alone)" "$(copy_with Home shift+End)" "ж"
  else
    expect_eq "$1" "$(copy_with Home shift+End)" "$2"
  fi
}
checked1=0
checked2=0
set_options() {
  [ "$checked1" = "$1" ] || { click_main CheckBox1; checked1=$1; }
  [ "$checked2" = "$2" ] || { click_main CheckBox2; checked2=$2; }
}

run_exe "$exe"
main=$(wait_exe_window "$title_pattern") || fail "the main window never showed (start 1)"
expect_eq "title" "$(xdotool getwindowname "$main")" "Ларвикс $version"
xwininfo -id "$main" | grep -q "Width: $(place_of TForm1 Form1 4)\$" || fail "main window width"
xwininfo -id "$main" | grep -q "Height: $(place_of TForm1 Form1 5)\$" || fail "main window height"
# One task-bar entry, the application's, under its title: the forms stay off the task bar.
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the main window has a task-bar entry of its own"
application=$(xdotool search --name '^Ларвикс$' | head -n 1)
[ -n "$application" ] || fail "no window titled Ларвикс for the task bar"
xprop -id "$application" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR &&
  fail "the application's window is kept off the task bar"

xdotool windowactivate --sync "$main"

# The shared final states, typed into an emptied Edit1 with the options clicked.
final_states "$source_dir/tests/data/final_states.tsv" name typed lowercase no_commas edit1 \
  edit2_start edit2_end edit2_length edit3_start edit3_end edit3_length >"$work/final_states" ||
  fail "the final-state table cannot be read"
while IFS='|' read -r name typed lowercase no_commas edit1 s2 e2 n2 s3 e3 n3; do
  set_options "$lowercase" "$no_commas"
  empty_edit1
  xdotool type --delay 40 "$typed"
  # Tab enters Edit2 from the keyboard, which selects it all; four more reach Edit3.
  expect_list "$name: Edit2" "$(copy_with Tab)" "$s2" "$e2" "$n2"
  expect_list "$name: Edit3" "$(copy_with Tab Tab Tab Tab)" "$s3" "$e3" "$n3"
  click_edit1
  edit1_is "$name: Edit1" "$edit1"
done <"$work/final_states"
set_options 0 0

# After the write-back the caret stands after the prefix: Backspace takes its last letter.
empty_edit1
xdotool type --delay 40 "мо"
xdotool key --delay 40 BackSpace
edit1_is "Backspace after the write-back" "М"
# A third character is refused.
empty_edit1
xdotool type --delay 40 "МОС"
edit1_is "a third character typed" "МО"

# A paste keeps what precedes the first line break, and no more than fits.
# wine takes a new X clipboard over a moment later: paste until it has.
paste_until() {
  for _ in $(seq 40); do
    empty_edit1
    xdotool key --delay 40 shift+Insert
    [ "$(copy_with Home shift+End)" = "$2" ] && return 0
  done
  fail "$1: Edit1 never held '$2'"
}
printf 'м\r\nо' | xclip -selection clipboard -i
paste_until "a paste of two lines" "м"
printf 'москва' | xclip -selection clipboard -i
paste_until "a paste longer than two characters" "МО"

# The About window brought back by Alt+п from the main window, and given the focus.
about_again() {
  xdotool windowactivate --sync "$main"
  xdotool key --delay 40 alt+Cyrillic_pe
  about=$(wait_exe_window "$about_pattern") || fail "the About window did not come back"
  xdotool windowactivate --sync "$about"
}
# The About window hidden by the key $1 (named $2 in the message).
hide_about_by() {
  xdotool key --delay 40 "$1"
  wait_exe_window "$about_pattern" gone || fail "$2 did not hide the About window"
}

# About by Alt+п; З alone hides it while its button has the focus, Alt+з too, and
# Alt+F4 and its close box only hide it.
xdotool windowactivate --sync "$main"
xdotool key --delay 40 alt+Cyrillic_pe
about=$(wait_exe_window "$about_pattern") || fail "Alt+п did not show the About window"
xdotool key --delay 40 alt+Cyrillic_pe
[ "$(xdotool search --onlyvisible --name "^$about_pattern\$" | wc -l)" = 1 ] ||
  fail "two About windows"
xdotool windowactivate --sync "$about"
hide_about_by Cyrillic_ze З
about_again
hide_about_by alt+Cyrillic_ze Alt+з
about_again
hide_about_by alt+F4 Alt+F4
kill -0 "$pid" || fail "closing the About window ended the program"

# Escape does nothing there: once a copy made after it comes back, it has been handled.
about_again
xdotool key --delay 40 Escape
xdotool windowactivate --sync "$main"
empty_edit1
xdotool type --delay 40 "ка"
edit1_is "after Escape in the About window" "КА"
xwininfo -id "$about" | grep -q 'IsViewable' || fail "Escape hid the About window"

# The site link opens its address once a click.
xdotool windowactivate --sync "$about"
click "$about" TForm2 RxLabel7
wait_until 10 test -s "$work/opened" || true
expect_eq "opened addresses" "$(cat "$work/opened")" "$site_url"

# Alt+х ends the program, About showing and all, with exit code 0.
xdotool windowactivate --sync "$main"
xdotool key --delay 40 alt+Cyrillic_ha
expect_exit "exit code after Alt+х"

# The Exit button, the close box (openbox's Alt+F4 asks the window to close, as
# its close button does) and the end of the session: exit code 0 each.
run_exe "$exe"
main=$(wait_exe_window "$title_pattern") || fail "the main window never showed (start 2)"
xdotool windowactivate --sync "$main"
click_main Button3
expect_exit "exit code after the Exit button"

run_exe "$exe"
main=$(wait_exe_window "$title_pattern") || fail "the main window never showed (start 3)"
xdotool windowactivate --sync "$main"
xdotool key --delay 40 alt+F4
expect_exit "exit code after closing the window"

run_exe "$exe"
main=$(wait_exe_window "$title_pattern") || fail "the main window never showed (start 4)"
"$WINE" wineboot --end-session >>"$work/wine.log" 2>&1
expect_exit "exit code at the end of the session"

# No run passed over an exception unseen (wine ignores one raised in a window
# procedure that it called back, where Windows may too).
if grep 'err:seh' "$work/wine.log" >"$work/seh"; then fail "exceptions in the runs: $(cat "$work/seh")"; fi
echo "e2e larviks.exe: all checks passed"

