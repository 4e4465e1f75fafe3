#!/bin/sh
# What Debian's screen reader, Orca, says as a user works the real program by
# keyboard: an empty list is named as the focus enters it, a change of the lists is
# told, moving word by word to the end of a box leaves the program answering, and
# the About window's text is read as it opens. Orca runs headless, on an Xvfb and a
# D-Bus session of their own; its speech log is where the words are read.
#   a11y_orca.sh PATH-TO-LARVIKS SOURCE-DIR VERSION
set -eu
larviks=$1
source_dir=$2
version=$3
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"
start_openbox "$work"
map_cyrillic_keys
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" LANG=C.UTF-8
mkdir -p "$HOME" "$work/orca"
# Orca's speech goes to a log of Python's logging, one utterance a line.
cat >"$work/orca/orca-customizations.py" <<EOS
import logging
_handler = logging.FileHandler("$work/speech.log", encoding="utf-8")
_handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(_handler)
EOS

cat >"$work/session.sh" <<'EOS'
#!/bin/sh
set -eu
larviks=$1
work=$2
version=$3
log="$work/speech.log"
: >"$log"
orca -u "$work/orca" >"$work/orca.out" 2>&1 &
orca=$!
pid=""
stop() {
  if [ -n "$pid" ]; then
    # A program that hangs never reads its SIGTERM.
    kill "$pid" 2>/dev/null || true
    sleep 1
    kill -KILL "$pid" 2>/dev/null || true
  fi
  kill "$orca" 2>/dev/null || true
}
trap stop EXIT

# Each step marks the log, acts, and waits for Orca to say what it must.
mark() { _mark=$(wc -l <"$log"); }
heard() {
  for _ in $(seq 400); do
    tail -n +"$((_mark + 1))" "$log" | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "FAIL: $2: Orca did not say \"$1\"; it said:" >&2
  tail -n +"$((_mark + 1))" "$log" >&2
  exit 1
}

mark
heard "Screen reader on" "Orca's start"
mark
"$larviks" >"$work/run.log" 2>&1 &
pid=$!
heard "Ларвикс $version frame" "the main window shown"
heard "Первые две буквы серии: text" "the prefix box focused"

mark
xdotool key Tab
heard "Автомобильные серии номерных знаков" "Tab into the empty upper list"
mark
xdotool key shift+Tab
heard "Первые две буквы серии:" "Shift+Tab back into the prefix box"

mark
xdotool type мо
heard "28 государственных и 27 частных серий для МО" "the lists made for мо"

# Home, then a word to the right: the caret is at the end, where Orca asks for the
# word; the answer must come, and the program go on answering.
mark
xdotool key Home
heard "'М'" "Home in the prefix box"
mark
xdotool keydown Control_L key Right
heard "'МО'" "Ctrl+Right to the end of the prefix"
xdotool keyup Control_L

mark
xdotool key BackSpace
heard "Списки очищены: в поле одна буква, а нужны две" "the lists cleared by Backspace"

mark
xdotool key alt+Cyrillic_pe
heard "О программе... dialog" "the About window opened by Alt+п"
heard "Программа генерирует последовательности" "the About window's text"

kill "$pid"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || { cat "$work/run.log" >&2; echo "FAIL: exit code $code" >&2; exit 1; }
EOS
chmod +x "$work/session.sh"
dbus-run-session -- "$work/session.sh" "$larviks" "$work" "$version" \
  >"$work/session.log" 2>&1 </dev/null || { grep -v 'dbus-daemon' "$work/session.log" >&2; exit 1; }
echo "screen reader: passed"
