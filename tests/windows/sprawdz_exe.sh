#!/usr/bin/env bash
# Checks the Windows game as a player gets it: it imports only DLLs that Windows itself ships (no
# runtime or library DLL left to install beside it), runs in the GUI subsystem (no console window
# beside the game), carries its icon and a version resource of the project's version, and a
# manifest: the systems it supports, no elevation, and per-monitor DPI awareness, so that Windows
# stretches nothing and the game scales its window to each monitor's DPI itself.
#   sprawdz_exe.sh EXE VERSION
# Exits 77 (skipped) only when mingw-w64's binutils or icoutils' wrestool are missing.
set -euo pipefail

exe="$1"
wersja="$2"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres

for narzedzie in "$objdump" "$windres" wrestool; do
    if ! command -v "$narzedzie" >/dev/null 2>&1; then
        echo "SKIP: $narzedzie not installed (tools/zelvon-dev test installs binutils-mingw-w64-x86-64 and icoutils)"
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

# String 100, the Start-menu shortcut's description, in English (9) and in every language the
# menu entry has: Czech, German, Spanish, French, Italian, Dutch, Polish, Russian, Ukrainian by
# their primary number, Brazilian Portuguese as 0x0416.
mapfile -t opisy < <(wrestool -l -t 6 -n 7 "$exe" 2>/dev/null | sed -n 's/.*--language=\([0-9]*\).*/\1/p')
for numer in 9 5 7 10 12 16 19 21 25 34 1046; do
    if [[ " ${opisy[*]} " != *" $numer "* ]]; then
        blad "no shortcut description (string 100) in language $numer: ${opisy[*]:-none}"
    fi
done

# RT_MANIFEST (24), under the id Windows reads for an exe (1), and no other: a second manifest
# (a toolchain's default one) would leave which one counts to the linker.
mapfile -t manifesty < <(wrestool -l -t 24 "$exe" 2>/dev/null)
if [ ${#manifesty[@]} -ne 1 ] || [[ "${manifesty[0]}" != *"--name=1 "* ]]; then
    blad "not one manifest of id 1: ${manifesty[*]:-none}"
fi
manifest="$(wrestool -x --raw -t 24 -n 1 "$exe" 2>/dev/null | tr -d '\r')"
# Windows 7, 8, 8.1 and 10/11.
for system in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -qi "<supportedOS Id=\"{$system}\"/>" <<<"$manifest" ||
        blad "the manifest does not name the system {$system}"
done
grep -q '<requestedExecutionLevel level="asInvoker"' <<<"$manifest" ||
    blad "the manifest does not run the game as the invoking user"
grep -q '<dpiAware[^>]*>true/pm</dpiAware>' <<<"$manifest" ||
    blad "the manifest does not say the game scales itself per monitor (dpiAware)"
grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' <<<"$manifest" ||
    blad "the manifest does not say the game scales itself per monitor (dpiAwareness)"
if grep -q "@" <<<"$manifest"; then
    blad "the manifest holds an unfilled @VARIABLE@"
fi
if [ "$(grep -c '<assembly ' <<<"$manifest")" -ne 1 ] ||
    [ "$(tail -n 1 <<<"$manifest")" != "</assembly>" ]; then
    blad "the manifest is not one whole assembly"
fi
echo "manifest: $(grep -c . <<<"$manifest") lines"

if [ "$bledy" -ne 0 ]; then
    echo "$bledy check(s) failed"
    exit 1
fi
echo "ok: $exe"
