#!/bin/sh
# resources/larviks.rc compiled by MinGW's windres, as a Windows build would, and read
# back: Russian resources, the window icon, and version information that matches the
# project's version with the Cyrillic names intact (the file is UTF-8 and says so).
#   windows_resources.sh RC-FILE VERSION ICON
set -eu
rc=$1
version=$2
icon=$3
windres=x86_64-w64-mingw32-windres

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The file includes no Windows headers, so the host's C preprocessor serves.
"$windres" --preprocessor=cpp "$rc" -O res -o "$work/larviks.res" || fail "windres rejected $rc"
"$windres" -J res -i "$work/larviks.res" -O rc | sed 's/^[[:space:]]*//' >"$work/read-back.rc"

# windres writes text other than ASCII back as UTF-16 code units: L"\x041b...".
utf16() {
  printf 'L"%s"' "$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -tx1 -v |
    tr -d ' \n' | sed 's/..../\\x&/g')"
}
numbers=$(printf '%s.0.0.0' "$version" | cut -d. -f1-4 | sed 's/\./, /g')
size=$(identify -format "%w %h" "$icon")
width=${size% *}
height=${size#* }
icon_size=$(printf '"\\%03o\\%03o\\000\\000", 1, 24,' "$width" "$height")

grep -c '^LANGUAGE' "$work/read-back.rc" | grep -qx 1 || fail "resources in more than one language"
while IFS= read -r line; do
  grep -qF -- "$line" "$work/read-back.rc" || {
    grep -v '^0x' "$work/read-back.rc" >&2
    fail "not in the compiled resources: $line"
  }
done <<EOS
LANGUAGE 25, 1
"MAINICON" 14 /* RT_GROUP_ICON */
$icon_size
FILEVERSION $numbers
PRODUCTVERSION $numbers
FILETYPE 0x1
BLOCK "041904E3"
VALUE "CompanyName", "The Larviks developers"
VALUE "FileDescription", $(utf16 "Ларвикс")
VALUE "FileVersion", "$version"
VALUE "LegalCopyright", "Copyright (c) 2026 The Larviks developers"
VALUE "OriginalFilename", "larviks.exe"
VALUE "ProductName", $(utf16 "Ларвикс")
VALUE "ProductVersion", "$version"
VALUE "Translation", 0x419, 1251
EOS
echo "windows resources: all checks passed"
