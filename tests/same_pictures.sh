#!/bin/sh
# Each picture of docs/ is the same as the fresh one a test made, within 0.1 % of its
# pixels (scripts/lib/pictures.sh).
#   same_pictures.sh SOURCE-DIR DOCS-PICTURE FRESH-PICTURE [DOCS-PICTURE FRESH-PICTURE]...
set -eu
source_dir=$1
shift
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/scripts/lib/pictures.sh"
while [ "$#" -ge 2 ]; do
  [ -f "$2" ] || fail "no fresh picture $2 to hold docs/$1 to"
  same_picture "$source_dir/docs/$1" "$2" ||
    fail "docs/$1 is not what the program shows now: $(differing "$source_dir/docs/$1" "$2") pixels differ from $2"
  echo "docs/$1: as $2"
  shift 2
done
