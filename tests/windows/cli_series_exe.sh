#!/bin/sh
# larviks-series.exe under wine against the Linux build, byte for byte: every
# byte pair through pipes in both encodings, each option set and format (its
# standard streams binary: no CR added, no stop at a Ctrl-Z byte); pairs given
# as Cyrillic arguments; and a run on a console (a pseudo-terminal), which must
# show the Cyrillic as it is; Russian messages from the catalogue compiled in,
# on a console in any code page.
#   cli_series_exe.sh SOURCE-DIR LARVIKS-SERIES.exe LINUX-LARVIKS-SERIES PYTHON3
set -eu
source_dir=$1
exe=$2
linux=$3
python=$4
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"
begin_wine_session
keep_wineserver
# Wine's own messages would mix with the program's on standard error.
export WINEDEBUG=-all


# Every pair of bytes a line, and every pair of the code page's characters in UTF-8.
"$python" - "$work" <<'EOS'
import sys
bytes_pairs = bytearray()
utf8_pairs = bytearray()
for a in range(256):
    for b in range(256):
        bytes_pairs += bytes([a, b]) + b"\n"
        utf8_pairs += bytes([a, b]).decode("cp1251", errors="replace").encode() + b"\n"
open(sys.argv[1] + "/bytes", "wb").write(bytes_pairs)
open(sys.argv[1] + "/utf8", "wb").write(utf8_pairs)
EOS

# Both programs over the same input and arguments: the same bytes out, the same
# messages, the same exit status.
same() {
  _input=$1
  shift
  _linux_status=0
  "$linux" "$@" <"$_input" >"$work/linux.out" 2>"$work/linux.err" || _linux_status=$?
  _status=0
  "$WINE" "$exe" "$@" <"$_input" >"$work/exe.out" 2>"$work/exe.err" || _status=$?
  cmp -s "$work/linux.out" "$work/exe.out" ||
    fail "output differs for $* < $(basename "$_input"): $(cmp "$work/linux.out" "$work/exe.out" 2>&1 || true) $(wc -c <"$work/exe.out") $(head -c 300 "$work/exe.err")"
  cmp -s "$work/linux.err" "$work/exe.err" ||
    fail "messages differ for $*: $(diff "$work/linux.err" "$work/exe.err" | head -n 4)"
  expect_eq "exit status for $*" "$_status" "$_linux_status"
}

for options in "" "-l" "-n" "-l -n"; do
  # shellcheck disable=SC2086 # the options are words
  same "$work/utf8" $options
  # shellcheck disable=SC2086
  same "$work/bytes" -e windows-1251 $options
done
for format in csv tsv json; do
  same "$work/utf8" -f "$format"
  same "$work/bytes" -e windows-1251 -f "$format" -l
done
same "$work/bytes"  # not UTF-8: the same rejections

# Pairs as arguments, in Cyrillic: Windows gives them as characters, read in
# UTF-8 as a UTF-8 locale gives them on Linux, whatever the output's encoding.
: >"$work/empty"
same "$work/empty" МО мо Мо М1 12 ЁЖ
same "$work/empty" -l -n МО мо
same "$work/utf8" МО - мо
same "$work/empty" -e windows-1251 МО мо
same "$work/empty" --help
same "$work/empty" --version
same "$work/empty" -f xml

# Every rejected line into a file (the path as Windows reads it, on wine's drive Z:).
"$linux" -e windows-1251 --rejected="$work/linux.tsv" <"$work/bytes" >/dev/null 2>&1 || true
"$WINE" "$exe" -e windows-1251 --rejected="$work/exe.tsv" <"$work/bytes" >/dev/null 2>&1 || true
cmp -s "$work/linux.tsv" "$work/exe.tsv" || fail "the rejected lines' files differ"

# A file that would be written while it is read, or by two writers, is refused before
# anything is written, as on Linux: the input as the rejected file, the output as the
# rejected file, the input as the output. Windows gives no inodes: its file ids tell.
printf 'МО\nMO\n' >"$work/in.txt"
cp "$work/in.txt" "$work/kept.txt"
refused() {
  _status=0
  "$WINE" "$exe" "$@" >>"$work/out.txt" 2>"$work/exe.err" || _status=$?
  expect_eq "exit status for $*" "$_status" 2
  cmp -s "$work/in.txt" "$work/kept.txt" || fail "$* wrote into the input"
}
: >"$work/out.txt"
refused --rejected="$work/in.txt" <"$work/in.txt"
refused --rejected="$work/out.txt" MO </dev/null
expect_eq "the output as the rejected file" "$(wc -c <"$work/out.txt")" 0
_status=0
# shellcheck disable=SC2094 # the point: the program must refuse it
"$WINE" "$exe" -f csv <"$work/in.txt" >>"$work/in.txt" 2>/dev/null || _status=$?
expect_eq "exit status with the input as the output" "$_status" 2
cmp -s "$work/in.txt" "$work/kept.txt" || fail "the input as the output was written into"

# Russian messages and help from the catalogue compiled in, as gettext gives
# them on Linux; plural forms and the thousands separator included.
russian() {
  (
    LC_ALL=ru_RU.UTF-8
    export LC_ALL
    same "$@"
  ) || exit 1
}
russian "$work/empty" -f xml
russian "$work/empty" --help
russian "$work/empty" --version
russian "$work/bytes" -f list -k state
russian "$work/empty" МО M1 12 ЁЖ --kind=state

# On a console: the output code page set to UTF-8, the text shows as it is
# (the console wraps long lines: compared without line breaks).
console() {
  script -q -e -c "$1" /dev/null </dev/null >"$work/console" 2>&1 ||
    fail "the console run failed: $(cat "$work/console")"
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console" | tr -d '\r\n'
}
expect_eq "the console shows" "$(console "\"$WINE\" \"$exe\" МО")" "$("$linux" МО | tr -d '\n')"
# Messages show as characters whatever code page -e sets the console to.
expect_eq "the console shows the Russian message" \
  "$(console "LC_ALL=ru_RU.UTF-8 \"$WINE\" \"$exe\" -e windows-1251 МO; true")" \
  "larviks-series: аргумент 1: символ 2 — латинская O вместо кириллической Оlarviks-series: все строки и аргументы отвергнуты: ни одной серии не выведено"
echo "larviks-series.exe: all checks passed"
