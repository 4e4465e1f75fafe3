#!/bin/sh
# The start-up probe on a real X server: for a bare window and for Larviks it
# reports the window mapped, then its first complete frame, then the peak memory.
#   startup_probe.sh SOURCE-DIR PROBE PROGRAM...
set -eu
source_dir=$1
probe=$2
shift 2
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
begin_session
start_xvfb "$work" || fail "no Xvfb"
for program in "$@"; do
  line=$("$probe" "$program") || fail "the probe failed on $program"
  echo "$(basename "$program"): $line"
  echo "$line" | awk '
    $1 ~ /^map_ms=/ && $2 ~ /^frame_ms=/ && $3 ~ /^maxrss_kib=/ {
      split($1, m, "="); split($2, f, "="); split($3, r, "=")
      ok = m[2] > 0 && f[2] >= m[2] && r[2] > 0
    }
    END { exit ok ? 0 : 1 }' || fail "$program: expected map_ms <= frame_ms and a peak, got '$line'"
done
# A program that maps nothing is reported as such, not timed.
code=0
"$probe" --timeout 2 true 2>"$work/err" || code=$?
[ "$code" -eq 3 ] || fail "a program that exits at once: exit code $code, expected 3"
grep -q 'exited with status 0' "$work/err" || fail "no word of the early exit: $(cat "$work/err")"
echo "startup probe: passed"
