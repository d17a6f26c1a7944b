#!/usr/bin/env bash
# The zip as a player unpacks it: one folder holding the exe, the player's read-me, the two
# licences and the notices of the third-party code linked in, the text files in CR LF for
# Notepad, and none of the developers' files. (What the notices hold: tests/licencje.)
#   sprawdz_zip.sh ZIP VERSION
set -euo pipefail

zip="$(realpath "$1")"
wersja="$2"
if [ ! -f "$zip" ]; then
    echo "FAIL: no $zip (tools/zelvon-dev windows builds it)"
    exit 1
fi
katalog="$(mktemp -d)"
trap 'rm -rf "$katalog"' EXIT
(cd "$katalog" && cmake -E tar xf "$zip")

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

folder="zelvon-$wersja-win64"
zawartosc="$(cd "$katalog" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"
oczekiwana="$folder $folder/LICENSE.txt $folder/LiberationSans-LICENSE.txt $folder/README.txt"
oczekiwana+=" $folder/THIRD-PARTY-NOTICES.txt $folder/zelvon.exe "
[ "$zawartosc" = "$oczekiwana" ] || blad "the zip holds '$zawartosc', not '$oczekiwana'"

for plik in README.txt LICENSE.txt LiberationSans-LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    sciezka="$katalog/$folder/$plik"
    [ -s "$sciezka" ] || continue
    if [ "$(grep -c $'\r$' "$sciezka")" -ne "$(wc -l <"$sciezka")" ] ||
        grep -q $'\r\r' "$sciezka"; then
        blad "$plik does not end every line in one CR LF"
    fi
done
czytaj="$katalog/$folder/README.txt"
if [ -s "$czytaj" ]; then
    grep -q "^Zelvon $wersja"$'\r'"\$" "$czytaj" || blad "README.txt does not name version $wersja"
    # What a player needs from it: where the records are, and how to uninstall.
    grep -qF '%APPDATA%\Zelvon\wyniki.dat' "$czytaj" || blad "README.txt does not say where the records are"
    grep -q "Uninstall" "$czytaj" || blad "README.txt does not say how to uninstall"
    # Where the notices are, and FreeType's credit with a year, as its licence asks.
    grep -q 'THIRD-PARTY-NOTICES\.txt' "$czytaj" || blad "README.txt does not point to the notices"
    grep -q 'copyright (C) [0-9]\{4\} The FreeType Project' "$czytaj" ||
        blad "README.txt does not give FreeType's credit with its year"
    # Written once for every system (docs/czytaj_gracza.txt): no other system's lines, no marker.
    if grep -nE 'add-to-menu|glibc|^\[(linux|windows|all)\]'$'\r''?$' "$czytaj"; then
        blad "README.txt holds the lines above, which are not the Windows game's"
    fi
fi
if [ -s "$katalog/$folder/LiberationSans-LICENSE.txt" ]; then
    grep -q "SIL OPEN FONT LICENSE" "$katalog/$folder/LiberationSans-LICENSE.txt" ||
        blad "LiberationSans-LICENSE.txt is not the font's licence"
fi

if [ "$bledy" -ne 0 ]; then
    echo "$bledy check(s) failed"
    exit 1
fi
echo "ok: $zawartosc"
