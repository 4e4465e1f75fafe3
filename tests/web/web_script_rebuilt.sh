#!/bin/sh
# The committed web/larviks-series.js, larviks-series.mjs and their maps are
# what the sources build: the web preset (Emscripten) builds them afresh and
# each must be the same bytes.
#   web_script_rebuilt.sh SOURCE-DIR
set -eu
cd "$1"
log=$(cmake --preset web 2>&1) || { echo "$log" >&2; echo "FAIL: the web preset does not configure" >&2; exit 1; }
cmake --build --preset web
for file in larviks-series.js larviks-series.js.map larviks-series.mjs larviks-series.mjs.map; do
  if ! cmp "build/web/$file" "web/$file"; then
    echo "FAIL: web/$file is not what the sources build: run scripts/web --build and commit it" >&2
    exit 1
  fi
done
echo "web/larviks-series.js, larviks-series.mjs and their maps: what the sources build"
