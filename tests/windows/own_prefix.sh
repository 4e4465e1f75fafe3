#!/bin/sh
# Runs a Windows test in a wine prefix of its own, made from the windows_prefix
# fixture's (WINEPREFIX) in a moment: its programs and libraries hard-linked,
# every other file (the registry, wine's settings) copied, since wine rewrites
# those. So the tests run side by side, each with its own wineserver and
# registry, and the 700 MB prefix is made once a run.
#   own_prefix.sh COMMAND...
set -eu
template=$WINEPREFIX
[ -f "$template/system.reg" ] || { echo "own_prefix.sh: no prefix in $template" >&2; exit 1; }
# Beside the fixture's, on its file system, so that the links can be made.
own=$(mktemp -d "$template.XXXXXX")
end() {
  _status=$?
  WINEPREFIX=$own "$WINESERVER" -k 2>/dev/null || true
  WINEPREFIX=$own "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$own"
  exit "$_status"
}
trap end EXIT
cp -al "$template/." "$own/"
find "$own" -type f ! -name '*.dll' ! -name '*.exe' ! -name '*.drv' ! -name '*.sys' \
  ! -name '*.nls' ! -name '*.ocx' ! -name '*.cpl' ! -name '*.acm' ! -name '*.tlb' ! -name '*.ds' \
  ! -name '*.msstyles' ! -name '*.com' ! -name '*.ax' -exec sh -c \
  'for f; do cp -p "$f" "$f.own" && mv "$f.own" "$f"; done' own_prefix {} +
export WINEPREFIX="$own"
# Without address-space randomisation for wine and all it starts: Debian's wine64 has no
# preloader to reserve its fixed addresses first, so a library placed at random now and
# then takes one ("failed to map the shared user data: c0000018").
setarch "$(uname -m)" -R "$@"
