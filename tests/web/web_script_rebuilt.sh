#!/bin/sh
# The committed web/larviks-series.js is what the sources build: the web
# preset (Emscripten) builds the script afresh and the two must be the same
# bytes.
#   web_script_rebuilt.sh SOURCE-DIR
set -eu
cd "$1"
log=$(cmake --preset web 2>&1) || { echo "$log" >&2; echo "FAIL: the web preset does not configure" >&2; exit 1; }
cmake --build --preset web
if ! cmp build/web/larviks-series.js web/larviks-series.js; then
  echo "FAIL: web/larviks-series.js is not what the sources build: run scripts/web and commit it" >&2
  exit 1
fi
echo "web/larviks-series.js: what the sources build"
