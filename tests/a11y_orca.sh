#!/bin/sh
# What Debian's screen reader, Orca, says as a user works the real program by
# keyboard: each box, empty or full, entered by Tab or Shift+Tab, is read once, its
# name first, and nothing is said as it is left; a change of the lists is told;
# Ctrl+Right and Ctrl+Left step entry by entry and Ctrl+Home and Ctrl+End go to the
# ends, the program answering all the while; the edit menu opens by the Menu key and
# Shift+F10 and its items read without their keys; the About window is read whole as
# it opens, each address once, and every opening starts on its Close button.
#
# Orca refuses to start beside any other Orca of the same user, and its --replace
# would stop that one, a reader someone may be listening to: this test's Orca runs in
# a process namespace of its own, where it sees no process but the test's. Where no
# namespace can be had (no root and no user namespaces), the test says so and skips.
# Orca runs headless, on an Xvfb and a D-Bus session of their own; its speech log is
# where the words are read.
#   a11y_orca.sh PATH-TO-LARVIKS SOURCE-DIR VERSION CREDIT PAGE-URL FORUM FORUM-URL
#                GREETING GREETING-URL SITE SITE-URL
set -eu
if [ "${LARVIKS_ORCA_ALONE:-}" != 1 ]; then
  for how in "--pid --fork --mount-proc" "--user --map-root-user --pid --fork --mount-proc"; do
    # shellcheck disable=SC2086 # the options, word by word
    if unshare $how true 2>/dev/null; then
      LARVIKS_ORCA_ALONE=1 exec unshare $how "$0" "$@"
    fi
  done
  echo "SKIP: a11y_orca: no process namespace of its own for Orca (unshare --pid needs root or user namespaces), and beside another Orca of this user it cannot run without stopping that one"
  exit 77
fi
larviks=$1
source_dir=$2
version=$3
shift 3
. "$source_dir/scripts/lib/xvfb.sh"
[ -z "$(pgrep -x orca || true)" ] || fail "another Orca shows in the test's own namespace"

begin_session
start_xvfb "$work"
start_openbox "$work"
map_cyrillic_keys
stand_in_browser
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
larviks=$1 work=$2 version=$3 credit=$4 page=$5 forum=$6 forum_url=$7 greeting=$8 \
  greeting_url=$9
shift 9
site=$1 site_url=$2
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

# Each step marks the log, acts, and waits for Orca to say what it must; what Orca
# said since the mark, the keys it echoes left out, is the step's speech.
mark() { _mark=$(wc -l <"$log"); }
said() { tail -n +"$((_mark + 1))" "$log" | grep -v "{'established'" || true; }
heard() {
  for _ in $(seq 400); do
    said | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "FAIL: $2: Orca did not say \"$1\"; it said:" >&2
  said >&2
  exit 1
}
fail() {
  echo "FAIL: $1; Orca said:" >&2
  printf '%s\n' "$2" >&2
  exit 1
}

# The pointer out of the way: a menu that opens under it would start on its item.
xdotool mousemove 0 0
mark
heard "Screen reader on" "Orca's start"
mark
"$larviks" >"$work/run.log" 2>&1 &
pid=$!
heard "Ларвикс $version frame" "the main window shown"
heard "Первые две буквы серии: text" "the prefix box focused"

# Box by key: each step enters a control by a key and waits for its name, and for a
# box that holds text, for the text said selected; the speech of a step is checked
# once the next has marked the log: the control's name first (nothing said of the one
# left), the text once, nothing unselected.
prefix="Первые две буквы серии:"
state="Автомобильные серии номерных знаков"
private="Серии автомобилей индивидуальных владельцев"
steps=0
step() {  # key, name, the box's text (none for an empty box or no box)
  steps=$((steps + 1))
  mark
  eval "mark_$steps=$_mark key_$steps=\$1 name_$steps=\$2 text_$steps=\$3"
  xdotool key "$1"
  heard "$2" "$1 to $2"
  [ -z "$3" ] || heard "selected." "$1 to $2, its text said selected"
}
check_steps() {
  _i=1
  while [ "$_i" -lt "$steps" ]; do
    eval "_from=\$mark_$_i _key=\$key_$_i _name=\$name_$_i _text=\$text_$_i"
    eval "_to=\$mark_$((_i + 1))"
    _said=$(sed -n "$((_from + 1)),${_to}p" "$log" | grep -v "{'established'" || true)
    _what="$_key to $_name"
    printf '%s\n' "$_said" | head -n 1 | grep -qF -- "$_name" ||
      fail "$_what: the name is not said first" "$_said"
    if printf '%s\n' "$_said" | grep -qi "unselected"; then
      fail "$_what: something is said unselected" "$_said"
    fi
    if [ -n "$_text" ]; then
      _times=$(printf '%s\n' "$_said" | grep -oF -- "$_text" | wc -l)
      [ "$_times" -eq 1 ] || fail "$_what: the text said $_times times, not once" "$_said"
    fi
    _i=$((_i + 1))
  done
  steps=0
}

# Empty boxes, then full ones.
step Tab "$state" ""
step shift+Tab "$prefix" ""
step shift+Tab "без запятых check box" ""
step shift+Tab "$private" ""
step Tab "без запятых check box" ""
step Tab "$prefix" ""
check_steps

mark
xdotool type мо
heard "28 государственных и 27 частных серий для МО" "the lists made for мо"

step Tab "$state" "МОА, МОБ, МОВ"
step Tab "О программе push button" ""
step Tab "Выход push button" ""
step Tab "осуществлять вывод строчными буквами check box" ""
step Tab "$private" "аМО, бМО, вМО"
step Tab "без запятых check box" ""
step Tab "$prefix" "МО"
step shift+Tab "без запятых check box" ""
step shift+Tab "$private" "аМО, бМО, вМО"
step shift+Tab "осуществлять вывод строчными буквами check box" ""
step shift+Tab "Выход push button" ""
step shift+Tab "О программе push button" ""
step shift+Tab "$state" "МОА, МОБ, МОВ"
step shift+Tab "$prefix" "МО"
check_steps

# Box by key: what each key says in the box it is pressed in. The caret is at the end
# of the prefix, where Orca asks for the word: the answer must come, and the program
# go on answering. In the list, a word is an entry, and Ctrl+End then Ctrl+Left says
# the last entry.
# A modifier is held down on its own before the key and let go once Orca has spoken,
# as a hand does: Orca tells a step by word from a caret move by what it knows is held.
while IFS='|' read -r key expected what; do
  [ -n "$key" ] || continue
  held=""
  case $key in ctrl+*) held=Control_L key=${key#ctrl+} ;; esac
  mark
  [ -z "$held" ] || xdotool keydown "$held"
  xdotool key "$key"
  heard "$expected" "$what"
  [ -z "$held" ] || xdotool keyup "$held"
done <<KEYS
Home|'М'|Home in the prefix box
ctrl+Right|'МО'|Ctrl+Right to the end of the prefix
Tab|МОА, МОБ|Tab into the upper list
Home|'М'|Home in the upper list
ctrl+Right|'МОА,'|Ctrl+Right over the first entry
ctrl+Right|'МОБ,'|Ctrl+Right over the second entry
ctrl+Left|'МОБ,'|Ctrl+Left back over the second entry
ctrl+End||Ctrl+End in the upper list
ctrl+Left|'МОЯ'|Ctrl+Left from the end over the last entry
ctrl+Home||Ctrl+Home in the upper list
ctrl+Right|'МОА,'|Ctrl+Right from the start over the first entry
KEYS

# The edit menu, by either key, starting on its first item; items read as captions
# alone, without a tab and a key.
for open in Menu shift+F10; do
  mark
  xdotool key shift+Tab
  heard "МО" "the prefix box entered before $open"
  mark
  xdotool key Tab
  heard "МОА, МОБ" "the upper list entered again before $open"
  heard "selected." "the upper list's text selected before $open"
  mark
  xdotool key "$open"
  heard "'Вырезать.'" "$open opening the edit menu on its first item"
  mark
  xdotool key Down
  heard "'Копировать.'" "Down to the next item of the menu opened by $open"
  if said | grep -q "	\|Ctrl"; then fail "the edit menu's items read with their keys" "$(said)"; fi
  mark
  xdotool key Escape
  heard "МОА, МОБ" "Escape back to the list from the menu opened by $open"
done

# Back in the prefix box, a letter taken away.
mark
xdotool key shift+Tab End BackSpace
heard "Списки очищены: в поле одна буква, а нужны две" "the lists cleared by Backspace"

# The About window, read whole as it opens: every label and link in reading order.
about() {
  mark
  xdotool key alt+Cyrillic_pe
  heard "О программе... dialog" "the About window opened by Alt+п ($1)"
  heard "Закрыть push button" "the Close button focused as the About window opens ($1)"
  _said=$(said)
  _rest=$_said
  for _piece in "Ларвикс, версия $version" "$credit" "Программа генерирует последовательности" \
    "номерных знаков стандартов 1959-77гг." "Может существенно помочь при составлении" \
    "баз данных, он-лайн проектов и т.п. Написана мной для облегчения работы над" \
    "сайтом" "$site" "Привет всем номерникам с" "$forum" "и" "$greeting" \
    "Страничка программы -" "$page" "Закрыть push button"; do
    case $_rest in
      *"$_piece"*) _rest=${_rest#*"$_piece"} ;;
      *) fail "the About window's text leaves out or misplaces \"$_piece\" ($1)" "$_said" ;;
    esac
  done
  for _address in "$page" "$forum_url" "$greeting_url" "$site_url"; do
    _times=$(printf '%s\n' "$_said" | grep -oF -- "$_address" | wc -l)
    [ "$_times" -le 1 ] || fail "the About window says $_address $_times times ($1)" "$_said"
  done
}
about "first opening"

# Each link once by Tab, its address once.
for link in "$site|$site_url" "$forum|$forum_url" "$greeting|$greeting_url" "$page|$page"; do
  mark
  xdotool key Tab
  heard "${link%|*} link" "Tab to the link ${link%|*}"
  heard "${link#*|}" "the address of the link ${link%|*}"
  _times=$(said | grep -oF -- "${link#*|}" | wc -l)
  [ "$_times" -eq 1 ] || fail "the link ${link%|*} says its address $_times times" "$(said)"
done

# Closed with a link focused, it opens again on its Close button.
mark
xdotool key alt+F4
heard "Ларвикс $version frame" "the main window back after the About window closed"
about "second opening"

kill "$pid"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || { cat "$work/run.log" >&2; echo "FAIL: exit code $code" >&2; exit 1; }
EOS
chmod +x "$work/session.sh"
dbus-run-session -- "$work/session.sh" "$larviks" "$work" "$version" "$@" \
  >"$work/session.log" 2>&1 </dev/null || { grep -v 'dbus-daemon' "$work/session.log" >&2; exit 1; }
echo "screen reader: passed"
