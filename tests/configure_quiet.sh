#!/bin/sh
# A fresh configure finds every package it looks for: no "Could NOT find" for a new user.
#   configure_quiet.sh SOURCE-DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/configure.log"
cmake -S "$1" -B "$work" -G Ninja -DBUILD_TESTING=OFF -DLARVIKS_BENCH=OFF >"$log" 2>&1 ||
  { cat "$log" >&2; echo "FAIL: configuring failed" >&2; exit 1; }
missing=$(grep -i 'could not find' "$log" || true)
[ -z "$missing" ] || { echo "FAIL: $missing" >&2; exit 1; }
echo "configure: quiet"
