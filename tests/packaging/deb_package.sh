#!/bin/sh
# The Debian packages as CPack makes them: larviks, the window, with its control fields,
# dependencies that hold on this machine (larviks-series among them, made beside it),
# the files of its component in installed_files under /usr, its manual page, the packaged program
# starting on an X server of its own and ending cleanly on SIGTERM; larviks-series
# as series_package.sh checks it; and both installed as deb_install.sh does.
#   deb_package.sh BUILD-DIR SOURCE-DIR APP-ID VERSION HOMEPAGE
set -eu
build=$1
source=$2
id=$3
version=$4
# The Debian revision of this version, from the build (LARVIKS_DEB_RELEASE).
release=${LARVIKS_DEB_RELEASE:?}
homepage=$5
here=$(dirname "$0")
# installed_files as this build fills it in (LARVIKS_INSTALLED_FILES).
installed_files=${LARVIKS_INSTALLED_FILES:?}
# shellcheck source=scripts/lib/xvfb.sh
. "$source/scripts/lib/xvfb.sh"

begin_session

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/out/larviks_$version-${release}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name value; do
  expect_eq "$name" "$(field "$name")" "$value"
done <<EOS
Package|larviks
Version|$version-$release
Architecture|$arch
Section|utils
Priority|optional
Maintainer|The Larviks developers <larviks@example.org>
Homepage|$homepage
EOS

# A synopsis of its own, then a body whose lines fit an 80-column terminal.
description=$(field Description)
lines() { printf '%s\n' "$description"; }
expect_eq "synopsis" "$(lines | head -n 1)" \
  "window listing Soviet number-plate series from their first two letters"
[ "$(lines | wc -l)" -ge 2 ] || fail "Description has no body"
lines | sed 1d | grep -qv '^ ' && fail "a Description body line does not start with a space"
lines | awk 'length > 80 { exit 1 }' || fail "a Description line is over 80 columns"
lines | grep -q 'This package holds the window' || fail "the description does not say it holds the window"
lines | grep -q 'larviks-series' || fail "the description does not name larviks-series"

# Depends: what the program links, the command line's package of the same version, the
# fonts its layouts fall back on, Qt's translations and the package of the xcb platform
# plugin; and every entry but the command line's is satisfied here.
depends=$(field Depends)
printf '%s\n' "$depends" | tr ',' '\n' | grep -qx " *larviks-series (= $version-$release)" ||
  fail "Depends lacks larviks-series (= $version-$release): $depends"
names=$(printf '%s\n' "$depends" | tr '|' ',' | tr ',' '\n' | sed 's/^ *//; s/ .*//')
xcb_package=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | sed 's/[:,].*//' | head -n 1)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 \
              qt6-translations-l10n "$xcb_package"; do
  printf '%s\n' "$names" | grep -qx "$needed" || fail "Depends lacks $needed: $depends"
done
# True when an alternative of the Depends entry $1 ("a (>= 1) | b") is installed here.
satisfied() {
  for choice in $(printf '%s\n' "$1" | tr -d ' ()' | tr '|' ' '); do
    package=${choice%%[<>=]*}
    relation=$(printf '%s\n' "${choice#"$package"}" | sed 's/[^<>=].*//')
    required=${choice#"$package$relation"}
    installed=$(dpkg-query -W -f='${Status} ${Version}\n' "$package" 2>/dev/null |
                awk '$3 == "installed" { print $4; exit }')
    [ -n "$installed" ] || continue
    [ -z "$relation" ] && return 0
    dpkg --compare-versions "$installed" "$relation" "$required" && return 0
  done
  return 1
}
for entry in $(printf '%s\n' "$depends" | tr -d ' '  | tr ',' ' '); do
  case $entry in larviks-series*) continue ;; esac
  satisfied "$entry" || fail "Depends entry not satisfied on this machine: $entry"
done
# Recommends: Qt's Wayland plugin, for a Wayland desktop.
expect_eq "Recommends" "$(field Recommends)" "qt6-wayland"

# Files: all owned by root, the tree as installed plus the Debian changelog, the program
# stripped.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
  fail "files not owned by root/root"
root=$work/root
dpkg -x "$deb" "$root"
# Debian compresses manual pages.
expect_eq "packaged files" "$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)" \
  "$({ sed -n "s|^window |usr/|p" "$installed_files" | sed "s/APP_ID/$id/; s|/man/man1/.*\.1$|&.gz|"
       echo usr/share/doc/larviks/changelog.Debian.gz; } | sort)"
expect_eq "changelog's latest entry" \
  "$(gzip -dc "$root/usr/share/doc/larviks/changelog.Debian.gz" | head -n 1 | cut -d';' -f1)" \
  "larviks ($(field Version)) unstable"
expect_eq "usr/bin/larviks mode" "$(stat -c %a "$root/usr/bin/larviks")" "755"
file -b "$root/usr/bin/larviks" | grep -q ', stripped' || fail "usr/bin/larviks is not stripped"
# The manual page renders without a warning and names the command line.
page=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/man1/larviks.1.gz" 2>"$work/man.log")
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man warns about larviks.1"; }
printf '%s\n' "$page" | grep -q 'larviks-series(1)' || fail "larviks.1 does not name larviks-series(1)"
"$here/series_package.sh" "$build" "$source" "$version" \
  "$work/out/larviks-series_$version-${release}_$arch.deb"
"$here/deb_install.sh" "$build" "$source" "$work/out" "$version"

# The packaged program, run from the unpacked tree on the system's Qt.
start_xvfb "$work"
"$root/usr/bin/larviks" >"$work/run.log" 2>&1 &
pid=$!
title="Ларвикс $version"
window=$(wait_window "$(printf '%s' "$title" | sed 's/\./\\./g')") ||
  { cat "$work/run.log" >&2; fail "no window named '$title' was mapped"; }
# Desktops tie the running window to the desktop entry through its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"\$" ||
  fail "window class $(xprop -id "$window" WM_CLASS) is not StartupWMClass=$wm_class"
kill -TERM "$pid"
expect_exit "after SIGTERM"
echo "deb package: all checks passed"
