#!/bin/sh
# larviks-series' message catalogue: the template holds exactly the texts the sources
# mark (remade by the larviks-series-pot target), and every catalogue translates each
# of them, formats and all, with nothing fuzzy.
#   cli_catalogue.sh SOURCE-DIR "SOURCES" XGETTEXT-OPTION...   (SOURCES from cli/, as the target runs them)
set -eu
source=$1
sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$source/cli"
# shellcheck disable=SC2086 # the file names, one a word
xgettext "$@" --output="$work/fresh.pot" $sources
strip_date() { grep -v '^"POT-Creation-Date:' "$1"; }
strip_date po/larviks-series.pot >"$work/committed"
strip_date "$work/fresh.pot" >"$work/fresh"
diff -u "$work/committed" "$work/fresh" ||
  fail "cli/po/larviks-series.pot is out of date: cmake --build ... --target larviks-series-pot"

for po in po/*.po; do
  msgcmp "$po" po/larviks-series.pot || fail "$po lacks texts of the template"
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$po: $stats"
  case "$stats" in
    *fuzzy* | *untranslated*) fail "$po: $stats" ;;
  esac
  echo "$po: $stats"
done
