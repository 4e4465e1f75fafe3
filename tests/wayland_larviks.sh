#!/bin/sh
# The program under Weston, headless, on a runtime folder of its own: the forms
# survive a maximise request (tst_wayland), and the program itself starts and ends
# with exit code 0.
#   wayland_larviks.sh PATH-TO-LARVIKS PATH-TO-TST_WAYLAND
set -eu
larviks=$1
test_program=$2
work=$(mktemp -d)
weston_pid=""
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Its waits and messages; it starts no X server.
. "$(dirname "$0")/../scripts/lib/xvfb.sh"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-larviks QT_QPA_PLATFORM=wayland
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
socket_or_end() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || ended "$weston_pid"; }
wait_until 10 socket_or_end || true
ended "$weston_pid" && { cat "$work/weston.log" >&2; fail "weston did not start"; }
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston made no socket"

"$test_program" || fail "the forms under Weston"

# The program itself: its window up (libwayland's protocol log shows the client
# acknowledging the compositor's first configure), then a terminate request.
WAYLAND_DEBUG=client QT_LOGGING_RULES="qt.qpa.wayland*=false" "$larviks" >"$work/run.log" 2>&1 &
pid=$!
configured_or_ended() { grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/run.log" || ended "$pid"; }
wait_until 20 configured_or_ended || true
ended "$pid" && { cat "$work/run.log" >&2; fail "the program ended by itself under Weston"; }
grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/run.log" ||
  { cat "$work/run.log" >&2; fail "the compositor never configured the main window"; }
kill -TERM "$pid"
wait_until 20 ended "$pid" || fail "the program did not end after SIGTERM under Weston"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || { cat "$work/run.log" >&2; fail "exit code $code under Weston"; }
echo "wayland: passed"
