#!/bin/sh
# cmake --install into a scratch prefix: exactly the files in installed_files, each
# component alone (--component) exactly its own, and the desktop entry, the AppStream
# data, the icon and the program pointing at one another.
#   install_tree.sh BUILD-DIR SOURCE-DIR APP-ID "APPSTREAM-ISSUES-ALLOWED" VERSION
set -eu
build=$1
source=$2
id=$3
allowed=$4
version=$5
here=$(dirname "$0")
# installed_files as this build fills it in (LARVIKS_INSTALLED_FILES).
installed_files=${LARVIKS_INSTALLED_FILES:?}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# Nothing more: a stray install rule would ship a test or a benchmark.
files_of() { sed -n "s/^$1 //p" "$installed_files" | sed "s/APP_ID/$id/" | sort; }
expect_eq "installed files" "$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)" \
  "$(files_of '[a-z]*')"
sed -n 's/^\([a-z]*\) .*/\1/p' "$installed_files" | sort -u >"$work/components"
while read -r component; do
  cmake --install "$build" --component "$component" --prefix "$work/$component" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "--component $component"; }
  expect_eq "files of the $component component" \
    "$(cd "$work/$component" && find . ! -type d | sed 's|^\./||' | sort)" "$(files_of "$component")"
done <"$work/components"
[ -x "$prefix/bin/larviks" ] || fail "bin/larviks is not executable"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
key() { sed -n "s/^$1=//p" "$desktop"; }
tag() { sed -n "s|.*<$1[^>]*>\\(.*\\)</$1>.*|\\1|p" "$metainfo"; }

# The desktop entry starts the installed program and names the installed icon.
[ -x "$prefix/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not in bin/"
[ -f "$prefix/share/icons/hicolor/32x32/apps/$(key Icon).png" ] || fail "no icon named $(key Icon)"
# Qt names the window class after the executable.
expect_eq "StartupWMClass" "$(key StartupWMClass)" "$(key Exec)"
# The AppStream component is the desktop entry's and provides the installed program.
expect_eq "component id" "$(tag id)" "$id"
[ -x "$prefix/bin/$(tag binary)" ] || fail "provided binary $(tag binary) is not in bin/"
"$here/validate_clean.sh" "$allowed" appstreamcli validate-tree --no-net --pedantic --no-color \
  "$prefix" || fail "appstreamcli validate-tree"

# The icons: one drawn family, square RGBA, the plate opaque in the middle and the corners
# transparent (64 pixels and more for software centres); the metainfo names the theme icon.
expect_eq "metainfo icon" "$(tag icon)" "$(key Icon)"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$(key Icon).png
  cmp -s "$icon" "$source/resources/icon-$size.png" || fail "the ${size}px icon is not icon-$size.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "the ${size}px icon is not a $size x $size RGBA PNG: $(file -b "$icon")"
  expect_eq "alpha of the ${size}px icon's corners and middle" \
    "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w-1,0}.a] %[fx:p{0,h-1}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]' info:)" \
    "0 0 0 0 1"
done
"$here/cli_files.sh" "$prefix" "$prefix/share/man/man1/larviks-series.1" "$version"
echo "install tree: all checks passed"
