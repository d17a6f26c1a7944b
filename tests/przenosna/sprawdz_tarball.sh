#!/usr/bin/env bash
# The portable game's tarball as a player unpacks it: one folder with exactly the game, its
# read-me, licences, icons and menu script; the game linked with nothing but the libraries every
# X11 desktop has, and no glibc symbol newer than the oldest glibc it is meant for.
#   sprawdz_tarball.sh UNPACKED_DIR VERSION [PROBE]
# UNPACKED_DIR is where the tarball was unpacked; PROBE, a program linked as the game is
# (sonda_glibc), is run to show that exceptions and std::random_device work in such a binary.
set -euo pipefail

katalog="$1"
wersja="$2"
sonda="${3:-}"
folder="zelvon-$wersja"
# What the game may need from the system: glibc (the C library, libm and the dynamic loader, which
# thread-local storage in the static C++ runtime calls into) and SFML's window module's X11,
# Xrandr, udev and OpenGL.
dozwolone="libc.so.6 libm.so.6 ld-linux-x86-64.so.2 libGL.so.1 libX11.so.6 libXrandr.so.2 libudev.so.1"
najnowszy_glibc=2.34

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

zawartosc="$(cd "$katalog" && find . -mindepth 1 -printf '%M %P\n' | LC_ALL=C sort -k2 | tr '\n' ';')"
oczekiwana=""
for wpis in "drwxr-xr-x $folder" \
    "-rw-r--r-- $folder/LICENSE" "-rw-r--r-- $folder/LiberationSans-LICENSE.txt" \
    "-rw-r--r-- $folder/README.txt" "-rw-r--r-- $folder/THIRD-PARTY-NOTICES.txt" \
    "-rwxr-xr-x $folder/add-to-menu.sh" "-rwxr-xr-x $folder/uruchom-z-menu" \
    "-rwxr-xr-x $folder/zelvon" "-rw-r--r-- $folder/zelvon-128.png" \
    "-rw-r--r-- $folder/zelvon-256.png" "-rw-r--r-- $folder/zelvon-48.png" \
    "-rw-r--r-- $folder/zelvon-64.png" "-rw-r--r-- $folder/zelvon.desktop.in"; do
    oczekiwana+="$wpis;"
done
[ "$zawartosc" = "$oczekiwana" ] ||
    blad "the tarball holds '$zawartosc', not '$oczekiwana'"

# The player's read-me is written once for every system (docs/czytaj_gracza.txt): this one must
# hold the Linux lines and no other system's, and no marker of whose lines are whose.
czytaj="$katalog/$folder/README.txt"
if [ -f "$czytaj" ]; then
    grep -qx "Zelvon $wersja" "$czytaj" || blad "README.txt does not name version $wersja"
    grep -q '\./add-to-menu\.sh --remove' "$czytaj" || blad "README.txt does not tell the menu script"
    # Where the notices are, and FreeType's credit with a year, as its licence asks.
    grep -q 'THIRD-PARTY-NOTICES\.txt' "$czytaj" || blad "README.txt does not point to the notices"
    grep -q 'copyright (C) [0-9]\{4\} The FreeType Project' "$czytaj" ||
        blad "README.txt does not give FreeType's credit with its year"
    if grep -nE '%APPDATA%|zelvon\.exe|^\[(linux|windows|all)\]$' "$czytaj"; then
        blad "README.txt holds the lines above, which are not the Linux game's"
    fi
fi

gra="$katalog/$folder/zelvon"
[ -f "$gra" ] || { blad "no $folder/zelvon"; exit 1; }

echo "== NEEDED"
potrzebne="$(readelf -d "$gra" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
echo "$potrzebne"
for biblioteka in $potrzebne; do
    [[ " $dozwolone " == *" $biblioteka "* ]] ||
        blad "the game needs $biblioteka, which is not among $dozwolone"
done
grep -qx libc.so.6 <<<"$potrzebne" || blad "the game does not link libc.so.6 dynamically"
# A run path would make the game look for libraries beside itself or on the build machine.
if readelf -d "$gra" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    blad "the game has a run path: $(readelf -d "$gra" | grep -E '\((RPATH|RUNPATH)\)')"
fi

echo "== symbol versions"
wersje="$(objdump -T "$gra" | grep -o '(GLIBC_[0-9.]*)' | tr -d '()' | sort -uV)"
najnowsza="$(tail -n 1 <<<"$wersje")"
echo "newest glibc symbol version: $najnowsza"
if [ "$(printf '%s\n' "GLIBC_$najnowszy_glibc" "$najnowsza" | sort -V | tail -n 1)" != \
    "GLIBC_$najnowszy_glibc" ]; then
    blad "the game needs $najnowsza, newer than GLIBC_$najnowszy_glibc:"
    objdump -T "$gra" | grep -F "($najnowsza)"
fi
# Versions of other libraries than glibc's and udev's would be the C++ runtime's or GCC's.
inne="$(objdump -T "$gra" | grep -o '([A-Z][A-Z_]*_[0-9][0-9.]*)' | tr -d '()' |
    grep -Ev '^(GLIBC|LIBUDEV)_' | sort -u || true)"
[ -z "$inne" ] || blad "the game needs symbol versions of other libraries: $inne"

if [ -n "$sonda" ]; then
    echo "== a binary linked as the game: exceptions and std::random_device"
    kod=0
    wynik="$("$sonda" 2>&1)" || kod=$?
    echo "$wynik"
    if [ "$kod" -ne 0 ] || [ "$wynik" != ok ]; then
        blad "the probe linked as the game failed (exit status $kod)"
    fi
fi

[ "$bledy" -eq 0 ] || exit 1
echo "the portable game needs only: $(tr '\n' ' ' <<<"$potrzebne")"
