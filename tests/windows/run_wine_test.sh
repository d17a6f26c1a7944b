#!/usr/bin/env bash
# Cross-compiles the web page launcher for Windows and runs it under wine in a throwaway prefix,
# with a stub browser registered as the HTTP handler.
#   run_wine_test.sh SOURCE_DIR ADDRESS
# Exits 77 (skipped) only when mingw-w64 or wine is missing.
set -euo pipefail

zrodla="$1"
adres="$2"
kompilator=x86_64-w64-mingw32-g++

for narzedzie in "$kompilator" wine wineboot wineserver; do
    if ! command -v "$narzedzie" >/dev/null 2>&1; then
        echo "SKIP: $narzedzie not installed (tools/zelvon-dev test installs g++-mingw-w64-x86-64 and wine)"
        exit 77
    fi
done

praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-wine-XXXXXX")"
export WINEPREFIX="$praca/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts in a prefix that lives for one test.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only: keep wine off any X server the other tests may have started.
unset DISPLAY WAYLAND_DISPLAY

sprzatanie() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    rm -rf "$praca"
}
trap sprzatanie EXIT

flagi=(-std=c++17 -O2 -Wall -Wextra -Wpedantic -Werror -static -static-libgcc -static-libstdc++)
"$kompilator" "${flagi[@]}" "-DZELVON_ADRES_STRONY=\"$adres\"" -I "$zrodla/src" \
    "$zrodla/src/otwieranie_linku.cpp" "$zrodla/tests/windows/test_launcher_win.cpp" \
    -ladvapi32 -lshell32 -o "$praca/test_launcher_win.exe"
"$kompilator" "${flagi[@]}" "$zrodla/tests/windows/stub_browser.cpp" -o "$praca/stub_browser.exe"

start=$SECONDS
wineboot --init >/dev/null 2>&1
wineserver -w
echo "wine prefix ready in $((SECONDS - start)) s"

katalog_stuba="$WINEPREFIX/drive_c/Program Files/Zelvon Stub"
mkdir -p "$katalog_stuba"
cp "$praca/stub_browser.exe" "$katalog_stuba/"
zapis="$katalog_stuba/log"
klucz='HKCR\HTTP\shell\open\command'
polecenie='"C:\Program Files\Zelvon Stub\stub_browser.exe" -osint -url "%1"'

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

uruchom_launcher() {
    rm -f "$zapis"
    local wyjscie
    if ! wyjscie="$(cd "$praca" && wine ./test_launcher_win.exe 2>&1)"; then
        blad "$1: the test program failed: $wyjscie"
        return 1
    fi
    if [[ "$wyjscie" != *"launcher returned"* ]]; then
        blad "$1: the launcher did not return: $wyjscie"
        return 1
    fi
}

# Waits (bounded) for the stub to be started and checks it got exactly the address.
sprawdz_start() {
    uruchom_launcher "$1" || return 0
    local i
    for ((i = 0; i < 600; i++)); do
        [ -e "$zapis" ] && break
        sleep 0.1
    done
    if [ ! -e "$zapis" ]; then
        blad "$1: the stub browser was not started within 60 s"
        return 0
    fi
    # One run, "<pid> <argc>" and a tab before each argument.
    local dostane
    dostane="$(cat "$zapis")"
    if [ "${dostane#* }" != "$(printf '1\t%s' "$adres")" ] || [ "$(wc -l <"$zapis")" -ne 1 ]; then
        blad "$1: the stub browser was started with other arguments; its record:"
        cat "$zapis"
        return 0
    fi
    echo "ok: $1 ($dostane)"
}

# After the launcher returned, gives a wrongly started stub time to show up.
sprawdz_brak_startu() {
    uruchom_launcher "$1" || return 0
    sleep 10
    if [ -e "$zapis" ]; then
        blad "$1: something was started; the stub's record:"
        cat "$zapis"
        return 0
    fi
    echo "ok: $1 (nothing started)"
}

wine reg add "$klucz" /ve /d "$polecenie" /f >/dev/null 2>&1
sprawdz_start "browser command in a REG_SZ value"

wine reg add "$klucz" /ve /t REG_EXPAND_SZ /d "$polecenie" /f >/dev/null 2>&1
sprawdz_start "browser command in a REG_EXPAND_SZ value"

dlugi="$polecenie $(printf 'x%.0s' $(seq 1 250))"
wine reg add "$klucz" /ve /d "$dlugi" /f >/dev/null 2>&1
sprawdz_brak_startu "browser command longer than 256 bytes"

wine reg delete "$klucz" /f >/dev/null 2>&1
if wine reg query "$klucz" /ve >/dev/null 2>&1; then
    blad "the key could not be deleted"
fi
sprawdz_brak_startu "no browser command in the registry"

echo "wine test finished in $((SECONDS - start)) s"
if [ "$bledy" -ne 0 ]; then
    echo "$bledy check(s) failed"
    exit 1
fi
