#!/bin/sh
# The windows_prefix fixture: a fresh wine prefix for one run of the Windows
# tests, made once before the first of them, and its wineserver ended after the
# last. Only the test prefix gets the fonts that wine 8.0 draws long Cyrillic
# lists in without crashing in gdi32, and no crash debugger, so that a crash
# fails a test instead of hanging it.
#   wine_prefix.sh setup|cleanup
# WINE, WINESERVER and WINEPREFIX come from the environment.
set -eu
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
# No X server: making the prefix needs none, and no window may stay. Without address-space
# randomisation, as own_prefix.sh runs the tests, and for its reason.
wine() { env -u DISPLAY setarch "$(uname -m)" -R "$WINE" "$@"; }

case "$1" in
  setup)
    if [ -d "$WINEPREFIX" ]; then
      "$WINESERVER" -k 2>/dev/null || true
      "$WINESERVER" -w 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    wine wineboot --init >/dev/null 2>&1
    settings=$(mktemp)
    trap 'rm -f "$settings"' EXIT
    cat >"$settings" <<'EOS'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"
EOS
    wine regedit "$settings" >/dev/null 2>&1
    # The fonts, as scripts/try-windows maps them.
    wine regedit "$(dirname "$0")/../../win/wine-fonts.reg" >/dev/null 2>&1
    "$WINESERVER" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no prefix made in $WINEPREFIX" >&2; exit 1; }
    grep -q '"MS Sans Serif"="Nimbus Sans"' "$WINEPREFIX/user.reg" ||
      { echo "the font replacements are not in the prefix" >&2; exit 1; }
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
