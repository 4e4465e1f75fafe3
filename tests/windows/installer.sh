#!/bin/sh
# The installer and the zip: a silent install puts the programs into Program
# Files with a Start-menu entry and an Apps & features entry; the installed
# program starts and ends with exit code 0; the silent uninstaller removes all
# it installed. The zip holds the programs and nothing else.
#   installer.sh SOURCE-DIR SETUP.exe ZIP VERSION PROGRAM.exe...
set -eu
source_dir=$1
setup=$2
zip=$3
version=$4
shift 4
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"

begin_wine_session
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Larviks'
dir="$WINEPREFIX/drive_c/Program Files/Larviks"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ларвикс.lnk"
names=$(for p in "$@"; do basename "$p"; done | sort)

# The zip: the programs at its top, as they were built.
unzip -Z1 "$zip" | sort >"$work/zipped"
expect_eq "files in the zip" "$(cat "$work/zipped")" "$names"
mkdir "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped"
for p in "$@"; do cmp "$p" "$work/unzipped/$(basename "$p")" || fail "zipped $(basename "$p") differs"; done

"$WINE" "$setup" /S >>"$work/wine.log" 2>&1 || fail "the silent install failed"
installed=$(cd "$dir" && find . -type f | sed 's|^\./||' | sort)
expect_eq "installed files" "$installed" "$(printf '%s\nuninstall.exe' "$names" | sort)"
for p in "$@"; do cmp "$p" "$dir/$(basename "$p")" || fail "installed $(basename "$p") differs"; done
[ -f "$link" ] || fail "no Start-menu entry"
"$WINE" reg query "$key" /v DisplayVersion >"$work/reg" 2>&1 || fail "no Apps & features entry"
grep -q "DisplayVersion.*REG_SZ.*$version" "$work/reg" || fail "Apps & features: $(cat "$work/reg")"

# The installed program starts, shows its window and ends with exit code 0.
run_exe 'C:\Program Files\Larviks\larviks.exe'
main=$(wait_exe_window "Ларвикс $(echo "$version" | sed 's/\./\\./g')") ||
  fail "the installed program showed no window"
xdotool windowactivate --sync "$main"
xdotool key --delay 40 alt+Cyrillic_ha
expect_exit "the installed program"

# The uninstaller runs from a copy of itself, which removes the folder at last.
"$WINE" 'C:\Program Files\Larviks\uninstall.exe' /S >>"$work/wine.log" 2>&1 ||
  fail "the silent uninstall failed"
wait_until 20 test ! -e "$dir" || true
[ -e "$dir" ] && fail "left after uninstalling: $(cd "$dir" && find . -type f)"
[ -e "$link" ] && fail "the Start-menu entry is left after uninstalling"
"$WINE" reg query "$key" >"$work/reg" 2>&1 && fail "the Apps & features entry is left"
echo "installer: all checks passed"
