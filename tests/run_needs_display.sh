#!/bin/sh
# scripts/run with no display says so at once, before it installs or builds anything.
#   run_needs_display.sh SOURCE-DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake apt-get sudo; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
code=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$1/scripts/run" >"$work/out" 2>&1 || code=$?
cat "$work/out"
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code, expected 1" >&2; exit 1; }
grep -q 'no display' "$work/out" || { echo "FAIL: no word of the missing display" >&2; exit 1; }
[ ! -e "$work/called" ] || { echo "FAIL: ran $(tr '\n' ' ' <"$work/called")first" >&2; exit 1; }
echo "run without a display: passed"
