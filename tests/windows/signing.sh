#!/bin/sh
# The optional signing step: the windows preset configured afresh with a
# throw-away publisher's certificate and a key behind a password (both made
# here with openssl), its zip and installer built; every program in the zip
# and the installer carry a signature that osslsigncode verifies against that
# certificate, and the build signed the uninstaller too.
#   signing.sh SOURCE-DIR UNSIGNED-LARVIKS.exe   (the second from the build that runs the test)
set -eu
source_dir=$1
unsigned=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

printf 'throw-away %s\n' "$$" >"$work/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Larviks test publisher" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" \
  -passout "file:$work/password" 2>"$work/openssl.log" || fail "openssl: $(cat "$work/openssl.log")"

build="$work/build"
cmake -S "$source_dir" -B "$build" --preset windows -DLARVIKS_SIGN_CERT="$work/cert.pem" \
  -DLARVIKS_SIGN_KEY="$work/key.pem" -DLARVIKS_SIGN_PASSWORD_FILE="$work/password" \
  >"$work/configure.log" 2>&1 || fail "configure: $(tail -n 20 "$work/configure.log")"
cmake --build "$build" --target larviks-zip larviks-installer >"$work/build.log" 2>&1 ||
  fail "build: $(tail -n 30 "$work/build.log")"

verify() {
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    fail "$(basename "$1") is not signed by the certificate: $(tail -n 15 "$work/verify.log")"
  grep -q "Signature verification: ok" "$work/verify.log" || fail "$(basename "$1"): $(cat "$work/verify.log")"
}
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$build"/dist/larviks-*-windows-x64.zip)
for exe in "$work"/zip/*.exe "$build"/dist/larviks-*-setup.exe; do
  verify "$exe"
  echo "signed: $(basename "$exe")"
done
# makensis signs the uninstaller under a name of its own before it packs it.
signed=$(grep -c "Signed " "$work/build.log" || true)
[ "$signed" -eq 4 ] || fail "expected 4 files signed (2 programs, uninstaller, installer), the build signed $signed"
# And the default build signs nothing.
osslsigncode verify -in "$unsigned" >/dev/null 2>&1 &&
  fail "the unsigned build's larviks.exe carries a signature"
echo "signing: all checks passed"
