#!/bin/sh
# The Debian packages as a user installs them: the README's install commands as written,
# in a scratch folder (apt only simulates there, so the machine's packages stay as they
# are); dpkg -i of both packages over 1.2-1, the one package that held both programs, in
# a private dpkg root; hardening-check over the installed window; and lintian, clean of
# errors, warnings and the hardening tags.
#   deb_install.sh BUILD-DIR SOURCE-DIR DEB-DIR VERSION
set -eu
build=$1
source=$2
debs=$3
version=$4
release=${LARVIKS_DEB_RELEASE:?}
arch=$(dpkg --print-architecture)
series=$debs/larviks-series_$version-${release}_$arch.deb
window=$debs/larviks_$version-${release}_$arch.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

# The README's block of install commands, each line as it stands, run from a checkout
# whose build/default is this build. "sudo" (what a user who is not root is told to
# use) only runs the command here, and apt simulates.
scratch=$work/checkout
mkdir -p "$scratch/build" "$work/home"
ln -s "$build" "$scratch/build/default"
sed -n '/^## Install and packages/,/^## [^I]/p' "$source/README.md" | sed -n 's/^    //p' \
  >"$work/readme-commands"
[ "$(wc -l <"$work/readme-commands")" -ge 3 ] ||
  fail "the README's install block has no commands: $(cat "$work/readme-commands")"
grep -q ' apt install ' "$work/readme-commands" || fail "the README installs with no apt install line"
printf 'APT::Get::Simulate "true";\nDebug::NoLocking "true";\n' >"$work/apt.conf"
{ echo 'set -eu'; echo 'sudo() { "$@"; }'; cat "$work/readme-commands"; } >"$work/readme.sh"
(cd "$scratch" && HOME=$work/home APT_CONFIG=$work/apt.conf sh "$work/readme.sh") \
  >"$work/readme.log" 2>&1 || { cat "$work/readme.log" >&2; fail "the README's install commands"; }
for package in larviks-series larviks; do
  grep -q "^Inst $package (" "$work/readme.log" ||
    { cat "$work/readme.log" >&2; fail "apt install as the README says does not install $package"; }
done
[ -x "$work/home/.local/bin/larviks-series" ] || fail "cmake --install as the README says"

# A private dpkg root whose database is this machine's (so that every dependency is
# there), without the two packages.
admin=$work/dpkg
root=$work/root
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root"
awk -v RS= -v ORS='\n\n' '!/^Package: larviks(-series)?\n/' /var/lib/dpkg/status >"$admin/status"
: >"$admin/available"
in_root() { dpkg --admindir="$admin" --instdir="$root" --no-triggers --force-not-root "$@"; }

# 1.2-1 as it was: one package larviks with both programs, the window's dependencies.
old=$work/old
dpkg-deb -x "$series" "$old"
dpkg-deb -x "$window" "$old"
rm -r "$old/usr/share/doc/larviks-series"
mkdir "$old/DEBIAN"
depends=$(dpkg-deb -f "$window" Depends | tr ',' '\n' | sed 's/^ *//' | grep -v '^larviks-series ' |
          paste -sd, | sed 's/,/, /g')
cat >"$old/DEBIAN/control" <<EOS
Package: larviks
Version: $version-1
Architecture: $arch
Maintainer: $(dpkg-deb -f "$window" Maintainer)
Depends: $depends
Section: utils
Priority: optional
Description: Soviet number-plate series from their first two letters
 Larviks 1.2-1: the window and larviks-series in one package.
EOS
dpkg-deb --root-owner-group --build "$old" "$work/larviks_$version-1_$arch.deb" >/dev/null
in_root -i "$work/larviks_$version-1_$arch.deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i of the 1.2-1-like package"; }

# The upgrade, the command line's package first, as a user types it.
in_root -i "$series" "$window" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i larviks-series larviks over $version-1"; }
expect_eq "installed after the upgrade" \
  "$(dpkg-query --admindir="$admin" -W -f='${Package} ${Version} ${db:Status-Abbrev}\n' larviks larviks-series)" \
  "larviks $version-$release ii 
larviks-series $version-$release ii "
for program in larviks larviks-series; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is missing after the upgrade"
done
# The command line's files changed hands.
grep -qx /usr/bin/larviks-series "$admin/info/larviks-series.list" ||
  fail "larviks-series does not own /usr/bin/larviks-series"
grep -qx /usr/bin/larviks-series "$admin/info/larviks.list" &&
  fail "larviks still owns /usr/bin/larviks-series"

# The window's program as installed (series_package.sh checks the command line's).
"$(dirname "$0")/hardening.sh" "$root/usr/bin/larviks"

# lintian: every tag at every level is printed; errors, warnings, the hardening tags and
# unneeded sections fail.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps test)"
lintian --info --pedantic "$series" "$window" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
bad=$(grep -E '^[EW]: |: hardening-|: binary-has-unneeded-section' "$work/lintian.log" || true)
[ -z "$bad" ] || fail "lintian: $bad"
echo "deb install: all checks passed"
