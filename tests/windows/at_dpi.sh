#!/bin/sh
# Runs a command with wine's screen at DPI dots per inch (the test prefix's
# LogPixels, read by each program as it starts; LARVIKS_TEST_DPI tells the
# program what to expect), then puts the prefix back.
#   at_dpi.sh DPI COMMAND...
set -eu
dpi=$1
shift
export WINEDEBUG=-all LARVIKS_TEST_DPI="$dpi"
key='HKCU\Control Panel\Desktop'
restore() {
  "$WINE" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  "$WINESERVER" -w
}
trap restore EXIT
"$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
"$WINESERVER" -w
"$@"
