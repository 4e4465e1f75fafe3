#!/bin/sh
# docs/windows.png is what larviks.exe shows now under wine, as scripts/screenshot-windows
# draws it, within 0.1 % of its pixels (scripts/lib/pictures.sh); the fresh picture is left
# in OUTPUT.png. It shows the About window, so a build whose About settings are not the
# defaults (ABOUT-DEFAULTS OFF) draws it without comparing.
#   docs_pictures_windows.sh SOURCE-DIR LARVIKS.EXE OUTPUT.png ABOUT-DEFAULTS
set -eu
source_dir=$1
exe=$2
out=$3
about_defaults=$4
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/pictures.sh
. "$source_dir/scripts/lib/pictures.sh"

reference=$source_dir/docs/windows.png
if [ "$about_defaults" != ON ]; then
  reference=""
  skipped "windows.png" "the build's About settings are not the defaults the picture shows"
fi
begin_wine_session
mkdir -p "$(dirname "$out")"
windows_picture "$exe" "$out" "$reference"
echo "docs/windows.png: as larviks.exe shows it"
