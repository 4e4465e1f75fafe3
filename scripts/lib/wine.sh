# shellcheck shell=sh
# shellcheck disable=SC2154 # $work and $pid are scripts/lib/xvfb.sh's, sourced first
# Sourced by the Windows tests and scripts, after scripts/lib/xvfb.sh: a session on
# an X server of its own under openbox with the Russian keyboard, so that typed
# Cyrillic reaches wine as it reaches a Windows program, in the test prefix that the
# windows_prefix fixture made (tests/windows/wine_prefix.sh) or a scratch one.
#   WINE, WINESERVER, WINEPREFIX   set by the test's environment (CMake); WINE and
#                        WINESERVER default to Debian's
#   begin_wine_session   begin_session, Xvfb, openbox, setxkbmap ru, a stand-in
#                        browser that records every address in $work/opened;
#                        on exit every wine process of the prefix is ended first
#   scratch_prefix       a fresh prefix in $work, set up as the tests' is
#   run_exe FILE ARG...  starts a Windows program in the background: $pid
#   copy_with KEY...     the keys that select a box's text, then Ctrl+Insert;
#                        prints what the clipboard then holds
#   wait_exe_window      wait_window (scripts/lib/xvfb.sh), up to a minute

WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
WINESERVER=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINE WINESERVER
# A wine program answers slower than a native one: what within (xvfb.sh) waits.
# shellcheck disable=SC2034
patience=10
export WINEDEBUG=err+all,fixme-all
# No Mono or Gecko installers, and no menu entries written into the real $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8

end_wine_session() {
  _status=$?
  if [ "$_status" -ne 0 ] && [ -s "$work/wine.log" ]; then
    echo "--- the end of what wine wrote:" >&2
    tail -n 40 "$work/wine.log" >&2
  fi
  "$WINESERVER" -k 2>/dev/null || true

  "$WINESERVER" -w 2>/dev/null || true
  end_session
}

begin_wine_session() {
  begin_session
  trap end_wine_session EXIT
  start_xvfb "$work"
  # openbox keeps a client connected: an idle Xvfb resets its keymap.
  start_openbox "$work"
  setxkbmap ru
  setxkbmap -query | grep -q '^layout: *ru$' || fail "setxkbmap ru did not take"
  stand_in_browser
}

# Keeps the prefix's server up until the session ends: a server that ends after
# its idle seconds just as the next program connects drops that program
# ("wine client error: recvmsg: Connection reset by peer"). For the tests'
# own prefix only; end_wine_session ends it.
keep_wineserver() {
  "$WINESERVER" -p
}

run_exe() {
  "$WINE" "$@" >>"$work/wine.log" 2>&1 &
  pid=$!
}

# The clipboard first holds a text no box can, so that what comes back is new.
copy_with() {
  _mark="nothing copied $$ $(date +%s%N)"
  select_text clipboard "$_mark"
  _got=$(copied_over "$_mark" "$@" ctrl+Insert)
  [ "$_got" != "(nothing copied)" ] || fail "nothing came to the clipboard after: $*"
  printf '%s\n' "$_got"
}

scratch_prefix() {
  export WINEPREFIX="$work/prefix"
  "$source_dir/tests/windows/wine_prefix.sh" setup
}

# wait_window with a minute's patience: a wine program's first start in a
# session brings up wine's own services first, slow on a busy machine.
wait_exe_window() {
  for _ in 1 2 3; do
    wait_window "$@" && return 0
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
  done
  return 1
}
