#!/bin/sh
# End to end: the real program on its own Xvfb, driven as a user drives it.
#   e2e_larviks.sh PATH-TO-LARVIKS SOURCE-DIR
set -eu
larviks=$1
source_dir=$2
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"

# A stand-in browser: every address the program asks to open lands in a file.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOS
#!/bin/sh
echo "\$*" >>"$work/opened"
EOS
chmod +x "$work/bin/xdg-open"
: >"$work/opened"
export PATH="$work/bin:$PATH"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }

"$larviks" -style windows -reverse >"$work/out.log" 2>&1 &
pid=$!
main=$(wait_window "Ларвикс 1\.2") || fail "the main window never showed"
expect_eq "title" "$(xdotool getwindowname "$main")" "Ларвикс 1.2"
xwininfo -id "$main" | grep -q 'Width: 932' || fail "main window width"
xwininfo -id "$main" | grep -q 'Height: 252' || fail "main window height"
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (32 x 27)' || fail "window icon is not 32 x 27"

xdotool windowfocus --sync "$main"
xdotool type --delay 60 "мо"
sleep 0.3
# Tab enters the list box from the keyboard, which selects it all.
xdotool key --delay 60 Tab ctrl+c
sleep 0.2
expect_eq "state-series list" "$(clipboard)" "МОА, МОБ, МОВ, МОГ, МОД, МОЕ, МОЖ, МОЗ, МОИ, МОК, МОЛ, МОМ, МОН, МОО, МОП, МОР, МОС, МОТ, МОУ, МОФ, МОХ, МОЦ, МОЧ, МОШ, МОЩ, МОЭ, МОЮ, МОЯ"
xdotool key --delay 60 Tab Tab Tab Tab ctrl+c
sleep 0.2
expect_eq "private-series list" "$(clipboard)" "аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, оМО, пМО, рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО"

# About: shown by Alt+п at its place, a link opens its address once.
xdotool key --delay 60 alt+Cyrillic_pe
about=$(wait_window "О программе\.\.\.") || fail "Alt+п did not show the About window"
xwininfo -id "$about" | grep -q 'Absolute upper-left X:  400' || fail "About window x"
xwininfo -id "$about" | grep -q 'Absolute upper-left Y:  295' || fail "About window y"
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" || fail "About window is not a transient of the main window"
# The site link: About window + frame (2, 0) + label (58, 142), a little inside.
xdotool mousemove 465 442 click 1
for _ in $(seq 40); do [ -s "$work/opened" ] && break; sleep 0.05; done
expect_eq "opened addresses" "$(cat "$work/opened")" "https://example.org/"

xdotool windowfocus --sync "$about"
xdotool key --delay 60 alt+Cyrillic_ze
wait_window "О программе\.\.\." gone || fail "Alt+З did not hide the About window"
kill -0 "$pid" || fail "closing the About window ended the program"

# Ending with the About window open ends both, with exit code 0.
xdotool windowfocus --sync "$main"
xdotool key --delay 60 alt+Cyrillic_pe
wait_window "О программе\.\.\." >/dev/null || fail "the About window did not come back"
xdotool windowfocus --sync "$main"
xdotool key --delay 60 alt+Cyrillic_ha
code=0
wait "$pid" || code=$?
pid=""
expect_eq "exit code" "$code" "0"
echo "e2e: all checks passed"
