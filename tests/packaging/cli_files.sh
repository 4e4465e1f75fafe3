#!/bin/sh
# What larviks-series brings to an installed tree: the program, its Russian messages
# found where it is installed, its manual page rendering without a warning, and a bash
# completion that completes its options and their values and leaves file names after
# redirections to bash.
#   cli_files.sh ROOT MANUAL-PAGE VERSION      (ROOT holds bin/ and share/)
set -eu
root=$1
page=$2
version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

expect_eq "larviks-series --version" "$("$root/bin/larviks-series" --version | head -n 1)" \
  "larviks-series $version"

# The translations beside the program, wherever the tree is.
if locale -a | grep -qx ru_RU.utf8; then
  LANG=ru_RU.UTF-8 LC_ALL='' LANGUAGE='' "$root/bin/larviks-series" --help | head -n 1 |
    grep -q '^Использование: larviks-series' || fail "no Russian help from $root"
fi

# man -l with groff's warnings on: nothing on standard error, and the sections that
# help2man made from --help.
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$warnings") ||
  fail "man -l $page failed"
[ ! -s "$warnings" ] || { cat "$warnings" >&2; fail "man -l $page warned"; }
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS SERIES 'PAIRS AND REJECTED LINES' LIMITS \
               ENCODINGS EXAMPLES; do
  printf '%s\n' "$rendered" | grep -qx "$heading" || fail "the manual page has no $heading"
done
printf '%s\n' "$rendered" | grep -q -- '--encoding=ENCODING' || fail "the manual page lacks --encoding"
printf '%s\n' "$rendered" | grep -q -- '\$ larviks-series МО$' || fail "the manual page lost its Cyrillic"
for text in 'Exit status:' '3      reading or writing failed' 'Latin O in place of Cyrillic О' \
            'psql' 'sqlite3 plates.db'; do
  printf '%s\n' "$rendered" | grep -qF -- "$text" || fail "the manual page lacks '$text'"
done

# The SQLite extension, where the build makes it: where the manual page says, and loaded
# by the sqlite3 shell (the sanitizers' runtimes first in their builds: LARVIKS_PRELOAD).
extension=$(cd "$root" && find . -name larviks.so -path '*/larviks-series/*' | sed 's|^\./||')
if [ -n "$extension" ]; then
  printf '%s\n' "$rendered" | grep -qF "/usr/$extension" || fail "the manual page does not name /usr/$extension"
  answer=$(LD_PRELOAD=${LARVIKS_PRELOAD:-} LC_ALL=C.UTF-8 sqlite3 :memory: ".load $root/${extension%.so}" \
           "SELECT larviks_check('моа'), larviks_reason('МОЫ')") || fail "sqlite3 does not load $extension"
  expect_eq "the installed extension's answers" "$answer" "МО|Ы is no third letter of a state series"
fi

# The completion, as bash runs it: words so far, the one under the cursor last.
completion=$root/share/bash-completion/completions/larviks-series
# In a folder with a few files, for the file names after a redirection.
files=$(mktemp -d)
trap 'rm -rf "$warnings" "$files"' EXIT
touch "$files/pairs.txt" "$files/pairs-1251.txt" "$files/out.csv"
complete_words() {
  (cd "$files" && bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
           _larviks_series 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}" | sort' - "$completion" "$@")
}
while IFS='|' read -r words expected; do
  # shellcheck disable=SC2086
  expect_eq "completion of '$words'" "$(complete_words $words | tr '\n' ' ' | sed 's/ $//')" \
    "$expected"
done <<EOS
larviks-series --enc|--encoding=
larviks-series --format = c|csv
larviks-series --format =|csv json list sql text tsv
larviks-series -e w|windows-1251
larviks-series -f t|text tsv
larviks-series --no|--no-commas --no-header
larviks-series -k s|state
larviks-series --kind = p|private
larviks-series -f l|list
larviks-series --format = s|sql
larviks-series --ig|--ignore-rejected
larviks-series < pa|pairs-1251.txt pairs.txt
larviks-series -f csv > o|out.csv
larviks-series >> o|out.csv
larviks-series МО 2 > o|out.csv
larviks-series М|
EOS
bash -c '. "$1"; complete -p larviks-series' - "$completion" | grep -q _larviks_series ||
  fail "the completion is not registered for larviks-series"
echo "larviks-series files: all checks passed"
