#!/usr/bin/env bash
# Checks the Windows game as a player gets it: it imports only DLLs that Windows itself ships (no
# runtime or library DLL left to install beside it), runs in the GUI subsystem (no console window
# beside the game), and carries its icon and a version resource of the project's version.
#   sprawdz_exe.sh ZELVON_EXE VERSION
# Exits 77 (skipped) only when mingw-w64's binutils are missing.
set -euo pipefail

exe="$1"
wersja="$2"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres

for narzedzie in "$objdump" "$windres"; do
    if ! command -v "$narzedzie" >/dev/null 2>&1; then
        echo "SKIP: $narzedzie not installed (tools/zelvon-dev test installs binutils-mingw-w64-x86-64)"
        exit 77
    fi
done
if [ ! -f "$exe" ]; then
    echo "FAIL: no $exe (tools/zelvon-dev windows builds it)"
    exit 1
fi

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

# Part of every Windows installation since XP; the C runtime is the system's msvcrt.dll.
systemowe=" kernel32.dll user32.dll gdi32.dll opengl32.dll advapi32.dll shell32.dll winmm.dll
msvcrt.dll ole32.dll oleaut32.dll comctl32.dll comdlg32.dll shlwapi.dll version.dll imm32.dll
ws2_32.dll "

naglowki="$("$objdump" -p "$exe")"
mapfile -t dll < <(awk '/DLL Name:/ { print tolower($3) }' <<<"$naglowki")
if [ ${#dll[@]} -eq 0 ]; then
    blad "objdump found no imported DLL at all"
fi
for nazwa in "${dll[@]}"; do
    if [[ "$(tr '\n' ' ' <<<"$systemowe")" != *" $nazwa "* ]]; then
        blad "imports $nazwa, which Windows does not ship"
    fi
done
# The game draws with OpenGL and opens its browser through the shell; without these in the
# list the import table was not read right.
for nazwa in kernel32.dll opengl32.dll shell32.dll advapi32.dll; do
    if [[ " ${dll[*]} " != *" $nazwa "* ]]; then
        blad "does not import $nazwa"
    fi
done
echo "imports: ${dll[*]}"

podsystem="$(awk '/^Subsystem/ { print $2, $3, $4 }' <<<"$naglowki")"
if [ "$podsystem" != "00000002 (Windows GUI)" ]; then
    blad "subsystem is '$podsystem', not the Windows GUI's"
fi
echo "subsystem: $podsystem"

zasoby="$("$windres" -i "$exe" -O rc 2>/dev/null)" || blad "windres cannot read the resources"
if ! grep -q "RT_GROUP_ICON" <<<"$zasoby"; then
    blad "no icon resource"
fi
oczekiwana="FILEVERSION $(tr '.' ',' <<<"$wersja" | sed 's/,/, /g'), 0"
if ! grep -qx " *$oczekiwana" <<<"$zasoby"; then
    blad "no version resource with $oczekiwana"
fi
if ! grep -q "VALUE \"ProductVersion\", \"$wersja\"" <<<"$zasoby"; then
    blad "the version resource does not name the product version $wersja"
fi

if [ "$bledy" -ne 0 ]; then
    echo "$bledy check(s) failed"
    exit 1
fi
echo "ok: $exe"
