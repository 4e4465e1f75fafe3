#!/bin/sh
# The pictures of docs/ are what the program shows now: each made afresh as its script
# makes it and the same picture within 0.1 % of its pixels (scripts/lib/pictures.sh),
# the fresh ones left in OUTPUT-DIR; every picture in docs/ is shown by a document and
# held so by a test; the AppStream metadata gives the screenshots' own sizes.
# The About window shows the About settings: with others than the defaults (ABOUT-DEFAULTS
# OFF) its picture is made but not compared.
#   docs_pictures.sh LARVIKS SOURCE-DIR OUTPUT-DIR ABOUT-DEFAULTS
set -eu
larviks=$1
source_dir=$2
out=$3
about_defaults=$4
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/scripts/lib/pictures.sh"
docs=$source_dir/docs

# Each picture and the test that holds it to the program.
held="main-window.png:docs_pictures about-window.png:docs_pictures web-page.png:docs_pictures_web"
held="$held web-dark-host.png:docs_pictures_web windows.png:docs_pictures_windows"
for picture in "$docs"/*.png; do
  name=$(basename "$picture")
  case " $held " in *" $name:"*) ;; *) fail "docs/$name: no test holds it to the program (tests/docs_pictures.sh)" ;; esac
  grep -rqF "$name" "$source_dir/README.md" "$docs"/*.md "$source_dir/packaging" ||
    fail "docs/$name is shown by no document: remove it"
done

# The AppStream metadata's screenshots are the pictures here, at their sizes.
metainfo=$source_dir/packaging/larviks.metainfo.xml.in
for name in main-window about-window; do
  size=$(identify -format '%w %h' "$docs/$name.png")
  tr -d '\n' <"$metainfo" | grep -qE "width=\"${size% *}\" +height=\"${size#* }\">@LARVIKS_HOMEPAGE@screenshots/$name.png" ||
    fail "the AppStream metadata does not give screenshots/$name.png as $size"
done

rm -rf "$out"
mkdir -p "$out"
begin_session
start_xvfb "$work"
map_cyrillic_keys
about=$docs/about-window.png
if [ "$about_defaults" != ON ]; then
  about=""
  skipped "about-window.png" "the build's About settings are not the defaults the picture shows"
fi
window_pictures "$larviks" "$out" "$docs/main-window.png" "$about"
echo "docs pictures: main-window.png${about:+ and about-window.png} as the program shows them"
