#!/bin/sh
# The windows_prefix fixture: a fresh wine prefix for one run of the Windows
# tests, made once before the first of them, and its wineserver ended after the
# last. As wineboot makes it, fonts and all, so that the programs meet what a
# user's new prefix gives them; only without a crash debugger or its question
# (Auto), so that a crash ends the program at once (exit code 5) and fails its
# test instead of hanging it.
#   wine_prefix.sh setup|cleanup
# WINE, WINESERVER and WINEPREFIX come from the environment.
set -eu
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8

case "$1" in
  setup)
    if [ -d "$WINEPREFIX" ]; then
      "$WINESERVER" -k 2>/dev/null || true
      "$WINESERVER" -w 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    # No X server: making the prefix needs none, and no window may stay.
    env -u DISPLAY "$WINE" wineboot --init >/dev/null 2>&1
    settings=$(mktemp)
    trap 'rm -f "$settings"' EXIT
    cat >"$settings" <<'EOS'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="1"
EOS
    env -u DISPLAY "$WINE" regedit "$settings" >/dev/null 2>&1
    "$WINESERVER" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no prefix made in $WINEPREFIX" >&2; exit 1; }
    sed -n '/\\AeDebug\]/,/^$/p' "$WINEPREFIX/system.reg" | grep -qx '"Auto"="1"' ||
      { echo "the crash debugger is still set in the prefix" >&2; exit 1; }
    ;;
  cleanup)
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    ;;
  *)
    echo "usage: wine_prefix.sh setup|cleanup" >&2
    exit 2
    ;;
esac
