#!/bin/sh
# larviks-series as its own component and its own Debian package: cmake --install
# --component series gives exactly its files in installed_files, and they work (the
# program finds its translations where it is installed); the package larviks-series
# holds them under /usr with its changelog, depends on no Qt and no fonts, recommends
# bash-completion, and its description names what it holds.
#   series_package.sh BUILD-DIR SOURCE-DIR VERSION [DEB]
# Without DEB (a build without the window), the whole install is checked too, and cpack
# makes the packages of the build first.
set -eu
build=$1
: "$2"  # the source folder, as the other packaging checks take it
version=$3
# The Debian revision of this version, from the build (LARVIKS_DEB_RELEASE).
release=${LARVIKS_DEB_RELEASE:?}
deb=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# installed_files as this build fills it in (LARVIKS_INSTALLED_FILES).
installed_files=${LARVIKS_INSTALLED_FILES:?}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }
files_of() { sed -n "s/^$1 //p" "$installed_files" | sort; }

prefix=$work/prefix
cmake --install "$build" --component series --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install --component series failed"; }
expect_eq "files of the series component" \
  "$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)" "$(files_of series)"
"$here/cli_files.sh" "$prefix" "$prefix/share/man/man1/larviks-series.1" "$version"

if [ -z "$deb" ]; then
  # A build without the window: its whole install is the command line's and the
  # PostgreSQL extension's where it has that, with no documentation folder of the window's.
  cmake --install "$build" --prefix "$work/all" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
  expect_eq "files of the whole install without the window" \
    "$(cd "$work/all" && find . ! -type d | sed 's|^\./||' | sort)" \
    "$({ files_of series; files_of postgresql; } | sort)"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  deb=$work/out/larviks-series_$version-${release}_$(dpkg --print-architecture).deb
fi
[ -f "$deb" ] || fail "no package $deb"
field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" "$(field Package)" "larviks-series"
expect_eq "Version" "$(field Version)" "$version-$release"
expect_eq "Recommends" "$(field Recommends)" "bash-completion"
# Replaces alone: a Breaks would stop dpkg -i of both packages over 1.2-1.
expect_eq "Breaks" "$(field Breaks)" ""
expect_eq "Replaces" "$(field Replaces)" "larviks (<< $version-$release)"
depends=$(field Depends)
for needed in libc6 libstdc++6; do
  printf '%s\n' "$depends" | grep -q "\\b$needed\\b" || fail "Depends lacks $needed: $depends"
done
printf '%s\n' "$depends" | grep -qiE 'qt|font' && fail "larviks-series depends on Qt or fonts: $depends"
description=$(field Description)
expect_eq "synopsis" "$(printf '%s\n' "$description" | head -n 1)" \
  "Soviet number-plate series of many letter pairs, for databases"
printf '%s\n' "$description" | sed -n 2p | grep -q '^ larviks-series, the command line' ||
  fail "the description does not begin with what the package is: $description"
for word in 'manual page' 'bash completion' 'translations' 'no Qt'; do
  printf '%s\n' "$description" | grep -q "$word" || fail "the description does not name $word"
done
printf '%s\n' "$description" | awk 'length > 80 { exit 1 }' || fail "a Description line is over 80 columns"

root=$work/root
dpkg -x "$deb" "$root"
expect_eq "files of larviks-series" "$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)" \
  "$({ files_of series | sed 's|^|usr/|; s|/man/man1/.*\.1$|&.gz|'
       echo usr/share/doc/larviks-series/changelog.Debian.gz; } | sort)"
expect_eq "changelog's latest entry" \
  "$(gzip -dc "$root/usr/share/doc/larviks-series/changelog.Debian.gz" | head -n 1 | cut -d';' -f1)" \
  "larviks-series ($version-$release) unstable"
file -b "$root/usr/bin/larviks-series" | grep -q ', stripped' || fail "larviks-series is not stripped"
"$here/cli_files.sh" "$root/usr" "$root/usr/share/man/man1/larviks-series.1.gz" "$version"
"$here/hardening.sh" "$root/usr/bin/larviks-series"
# The PostgreSQL extension's package, made beside it where the build has the extension.
if grep -q '^postgresql ' "$installed_files"; then
  set -- "$(dirname "$deb")"/postgresql-*-larviks_"$version-${release}"_*.deb
  [ -f "$1" ] || fail "no package of the PostgreSQL extension beside $deb"
  python3 "$here/postgresql_package.py" "$1" "$version" "$release" "$installed_files" ||
    fail "the PostgreSQL extension's package"
fi
echo "larviks-series package: all checks passed"
