#!/bin/sh
# The installer and the zip. The wizard driven by keys, in Russian: welcome,
# licence, folder (given with /D=, two levels of it new), install, and the
# finish page starting the program; a picture of each page kept in SHOTS-DIR.
# Then silently: the programs and the licence into Program Files, a
# Start-menu entry and an Apps & features entry with its size and links; the
# installed program starts in the prefix as wineboot made it, takes a typed
# pair and shows its lists, and ends with exit code 0; the version blocks of
# the installer and the uninstaller; the silent uninstaller removes all it
# installed, with the folders the wizard made. Wine's menu builder, on for the
# silent install in a home of the test's own, leaves the Linux menu entry it
# made, which the commands of docs/windows.md remove. The zip holds the
# programs and the licence.
#   installer.sh SOURCE-DIR SETUP.exe ZIP VERSION LICENSE.txt PYTHON3 WINDOW-TEXTS.exe
#                SHOTS-DIR PAGE-URL FORUM-URL PROGRAM.exe...
set -eu
source_dir=$1
setup=$2
zip=$3
version=$4
licence=$5
python=$6
window_texts=$7
shots=$8
page_url=$9
shift 9
forum_url=$1
shift
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"

begin_wine_session
mkdir -p "$shots"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Larviks'
dir="$WINEPREFIX/drive_c/Program Files/Larviks"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ларвикс.lnk"
names=$(for p in "$@" "$licence"; do basename "$p"; done | sort)
version_pattern=$(echo "$version" | sed 's/\./\\./g')

# The zip: the programs and the licence at its top, as they were built.
unzip -Z1 "$zip" | sort >"$work/zipped"
expect_eq "files in the zip" "$(cat "$work/zipped")" "$names"
mkdir "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped"
for p in "$@" "$licence"; do
  cmp "$p" "$work/unzipped/$(basename "$p")" || fail "zipped $(basename "$p") differs"
done

# The wizard's window shows PAGE when its texts hold the line TEXT.
wizard="Установка Ларвикс $version"
page_shows() { "$WINE" "$window_texts" "$wizard" 2>/dev/null | tr -d '\r' | grep -qxF "$1"; }
wait_page() {
  for _ in $(seq 200); do
    if page_shows "$2"; then
      import -window "$window" "$shots/$1.png"
      return 0
    fi
    sleep 0.1
  done
  "$WINE" "$window_texts" "$wizard" >&2 2>/dev/null || true
  fail "the wizard never showed its $1 page ('$2')"
}

made='C:\Apps\Tools\Larviks'
made_dir="$WINEPREFIX/drive_c/Apps"
run_exe "$setup" "/D=$made"
window=$(wait_exe_window "$wizard") || fail "the wizard never showed"
xdotool windowactivate --sync "$window"
wait_page 1-welcome "Вас приветствует мастер установки Ларвикс $version"
xdotool key Return
wait_page 2-licence "Лицензионное соглашение"
xdotool key Return
wait_page 3-folder "Выбор папки установки"
within page_shows "$made" || fail "the folder page does not offer $made"
xdotool key Return
wait_page 5-finish "Завершение работы мастера установки Ларвикс $version"
within page_shows "&Запустить Ларвикс $version" || fail "the finish page does not offer to start the program"
# Готово, with the offer ticked: the program starts.
xdotool key Return
expect_exit "the wizard"
main=$(wait_exe_window "Ларвикс $version_pattern") || fail "the finish page did not start the program"
xdotool windowactivate --sync "$main"
xdotool key --delay 40 alt+Cyrillic_ha
pid=""
within sh -c "! xdotool search --onlyvisible --name '^Ларвикс $version_pattern\$' >/dev/null" ||
  fail "the program the wizard started did not end"
[ -f "$made_dir/Tools/Larviks/LICENSE.txt" ] || fail "no licence in $made"
"$WINE" "$made\\uninstall.exe" /S >>"$work/wine.log" 2>&1 || fail "the uninstall from $made failed"
for _ in $(seq 400); do [ -e "$made_dir" ] || break; sleep 0.05; done
[ -e "$made_dir" ] && fail "left after uninstalling from $made: $(cd "$made_dir" && find .)"
# Its entry goes last: then the uninstaller is done, and cannot take the next install's.
within sh -c "! '$WINE' reg query '$key' >/dev/null 2>&1" || fail "the Apps & features entry is left"

# Wine's menu builder on, writing into a home of the test's own.
menu_home="$work/home"
mkdir -p "$menu_home"
with_menus() {
  HOME="$menu_home" XDG_DATA_HOME="$menu_home/.local/share" XDG_CONFIG_HOME="$menu_home/.config" \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
menu_files() { (cd "$menu_home" && find . -type f -name '*arviks*' -o -type f -name '*Ларвикс*' | sort); }
menu_entry="./.local/share/applications/wine/Programs/Ларвикс.desktop"
with_menus "$WINE" "$setup" /S >>"$work/wine.log" 2>&1 || fail "the silent install failed"
wait_until 20 test -f "$menu_home/$menu_entry" || fail "wine made no Linux menu entry: $(menu_files)"
installed=$(cd "$dir" && find . -type f | sed 's|^\./||' | sort)
expect_eq "installed files" "$installed" "$(printf '%s\nuninstall.exe' "$names" | sort)"
for p in "$@" "$licence"; do
  cmp "$p" "$dir/$(basename "$p")" || fail "installed $(basename "$p") differs"
done
[ -f "$link" ] || fail "no Start-menu entry"
"$WINE" reg query "$key" >"$work/reg" 2>&1 || fail "no Apps & features entry"
tr -d '\r' <"$work/reg" >"$work/entry"
for value in "DisplayVersion.*REG_SZ.*$version_pattern" "URLInfoAbout.*REG_SZ.*$page_url" \
  "HelpLink.*REG_SZ.*$forum_url" "Publisher.*REG_SZ.*The Larviks developers" \
  "EstimatedSize.*REG_DWORD.*0x[1-9a-f][0-9a-f]"; do
  grep -q "$value" "$work/entry" || fail "Apps & features lacks $value: $(cat "$work/entry")"
done
# Russian version blocks; the uninstaller is the installer's own program.
for exe in "$setup" "$dir/uninstall.exe"; do
  "$python" "$source_dir/tests/windows/version_block.py" "$exe" "CompanyName=The Larviks developers" \
    "ProductName=Ларвикс" "ProductVersion=$version" "FileDescription=Ларвикс: установка и удаление" ||
    fail "the version block of $(basename "$exe")"
done

# The installed program starts with the focus in Edit1 and takes a pair: its
# lists drawn in the prefix's own fonts (Tab selects Edit2), then Alt+х ends it
# with exit code 0, where a crash would end it with 5.
run_exe 'C:\Program Files\Larviks\larviks.exe'
main=$(wait_exe_window "Ларвикс $version_pattern") || fail "the installed program showed no window"
xdotool windowactivate --sync "$main"
xdotool key --delay 40 Cyrillic_em Cyrillic_o
case $(copy_with Tab) in "МОА, МОБ, "*", МОЯ") ;; *) fail "the installed program's list for мо: $(clipboard)" ;; esac
xdotool key --delay 40 alt+Cyrillic_ha
expect_exit "the installed program"

# The uninstaller runs from a copy of itself, which removes the folder at last.
with_menus "$WINE" 'C:\Program Files\Larviks\uninstall.exe' /S >>"$work/wine.log" 2>&1 ||
  fail "the silent uninstall failed"
# The copy goes on after the first ends: the folder, then the entries, go.
uninstalled() { [ ! -e "$dir" ] && [ ! -e "$link" ]; }
wait_until 20 uninstalled || true
[ -e "$dir" ] && fail "left after uninstalling: $(cd "$dir" && find . -type f)"
[ -e "$WINEPREFIX/drive_c/Program Files" ] || fail "the uninstaller removed Program Files"
[ -e "$link" ] && fail "the Start-menu entry is left after uninstalling"
within sh -c "! '$WINE' reg query '$key' >/dev/null 2>&1" || fail "the Apps & features entry is left"

# What wine leaves in the Linux menu, as docs/windows.md names it, and its
# commands there (from "rm -f" to the line that does not go on) remove it.
expect_eq "left in the Linux menu" "$(menu_files | sed 's|/[0-9A-F]*_larviks\.0\.png$|/N_larviks.0.png|')" \
  "$(printf '%s\n' ./.config/menus/applications-merged/wine-Programs-Ларвикс.menu \
    ./.local/share/applications/wine/Programs/Ларвикс.desktop \
    ./.local/share/icons/hicolor/32x27/apps/N_larviks.0.png)"
sed -n '/^    rm -f ~\/\.local\/share\/applications\/wine/,/[^\\]$/s/^    //p' \
  "$source_dir/docs/windows.md" >"$work/remove-menu"
[ -s "$work/remove-menu" ] || fail "docs/windows.md shows no commands that remove the menu entry"
HOME="$menu_home" sh "$work/remove-menu" || fail "the commands of docs/windows.md failed"
expect_eq "left in the Linux menu after the commands of docs/windows.md" "$(menu_files)" ""
echo "installer: all checks passed (pages in $shots)"
