#!/bin/sh
# The real program as a screen reader sees it: on an Xvfb and a D-Bus session of its
# own, with Qt's AT-SPI bridge on, a11y_tree.py reads the tree and works the windows
# through their actions; the program must then end with exit code 0.
#   a11y_larviks.sh PATH-TO-LARVIKS SOURCE-DIR VERSION CAPTION ADDRESS [CAPTION ADDRESS]...
set -eu
larviks=$1
source_dir=$2
version=$3
shift 3
. "$source_dir/scripts/lib/xvfb.sh"

begin_session
start_xvfb "$work"

stand_in_browser
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Inside the session: the reader, listening before the program starts (a program
# learns at its start which events anyone listens to), then the program; Debian's
# pyatspi belongs to Debian's Python.
cat >"$work/session.sh" <<'EOS'
#!/bin/sh
larviks=$1
work=$2
shift 2
LARVIKS_LISTENING="$work/listening" /usr/bin/python3 "$@" &
reader=$!
for _ in $(seq 400); do
  [ -e "$work/listening" ] || ! kill -0 "$reader" 2>/dev/null && break
  sleep 0.05
done
"$larviks" >"$work/run.log" 2>&1 &
pid=$!
status=0
wait "$reader" || status=$?
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  # A program that hangs never reads its SIGTERM.
  kill "$pid"
  sleep 1
  kill -KILL "$pid" 2>/dev/null || true
  [ "$status" -ne 0 ] || echo "FAIL: Exit pressed through its action did not end the program" >&2
  exit 1
fi
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || { cat "$work/run.log" >&2; echo "FAIL: exit code $code" >&2; exit 1; }
exit "$status"
EOS
chmod +x "$work/session.sh"
dbus-run-session -- "$work/session.sh" "$larviks" "$work" "$source_dir/tests/a11y_tree.py" \
  "Ларвикс $version" "$work/opened" "$@" >"$work/session.log" 2>&1 </dev/null ||
  { grep -v 'dbus-daemon\|SpiRegistry' "$work/session.log" >&2; exit 1; }
grep -v 'dbus-daemon\|SpiRegistry' "$work/session.log" >&2 || true
echo "accessibility: passed"
