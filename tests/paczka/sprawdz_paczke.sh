#!/usr/bin/env bash
# The Debian package the way a player gets it: built by cpack from the build tree and checked by
# lintian, installed with apt-get, the game started on a private Xvfb as a terminal starts it and
# as the desktop menu does, closed through its window each time with its records checked, and
# the package removed again so the machine is left as it was found.
#   sprawdz_paczke.sh BUILD_DIR OKNO_GRY VERSION SFML_SERIES
# VERSION is the package's, SFML_SERIES the SFML its Depends must name (2.5 on Debian 12, 2.6 on
# Debian 13), or "static" for the portable game's package, which has SFML, FreeType and the C++
# runtime linked in, must depend on none of them and must carry their licences.
# The same script checks a package made elsewhere (another Debian's, in a chroot):
#   ZELVON_DEB=<package>        check this package instead of making one with cpack from BUILD_DIR
#   ZELVON_ETAPY="paczka"       only what needs no install: fields, lintian, contents, desktop data
#   ZELVON_ETAPY="instalacja"   only the install, the game from a terminal and the menu, the removal
# Exits 77 (skipped) only when it can be neither root nor use sudo without a password.
set -euo pipefail

build="$1"
okno_gry="$2"
wersja="$3"
seria_sfml="$4"
etapy=" ${ZELVON_ETAPY:-paczka instalacja} "
etap() { [[ "$etapy" == *" $1 "* ]]; }
poczatek=$SECONDS

if [ "$(id -u)" -eq 0 ]; then
    jako_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    jako_root=(sudo -n)
else
    echo "SKIP: installing a package needs root or sudo without a password"
    exit 77
fi
narzedzia=(dpkg-deb)
[ -n "${ZELVON_DEB:-}" ] || narzedzia+=(cpack file dpkg-shlibdeps)
! etap paczka || narzedzia+=(lintian desktop-file-validate appstreamcli)
! etap instalacja || narzedzia+=(apt-get Xvfb flock)
for narzedzie in "${narzedzia[@]}"; do
    if ! command -v "$narzedzie" >/dev/null 2>&1; then
        echo "FAIL: $narzedzie not found (tools/zelvon-dev test installs it)"
        exit 1
    fi
done

# apt reads the package as its own unprivileged user, so the directory must be readable.
praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-paczka-XXXXXX")"
chmod 755 "$praca"
mkdir "$praca/deb" "$praca/gra" "$praca/kopie" "$praca/dom" "$praca/inny"
id=example.zelvon.zelvon
pliki=(/usr/games/zelvon /usr/libexec/zelvon/uruchom-z-menu
       "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
       /usr/share/man/man6/zelvon.6.gz /usr/share/doc/zelvon/copyright
       /usr/share/doc/zelvon/changelog.Debian.gz)
for rozmiar in 48 64 128 256; do
    pliki+=("/usr/share/icons/hicolor/${rozmiar}x${rozmiar}/apps/zelvon.png")
done
# shellcheck source=tests/paczka/gra_na_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/gra_na_xvfb.sh"
zainstalowana=0  # 1 once this script has installed the package
zostaw=0         # 1 when a player's own zelvon package was there before
kopie=()         # files the package would overwrite that belonged to no package

usun_paczke() {
    "${jako_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get remove -y -q -o DPkg::Lock::Timeout=300 zelvon
}

sprzatanie() {
    local kod=$?
    set +e
    [ -n "$gra_pid" ] && kill -TERM "$gra_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    if [ "$zainstalowana" -eq 1 ] && [ "$zostaw" -eq 0 ]; then
        usun_paczke >"$praca/usuniecie.log" 2>&1 || cat "$praca/usuniecie.log"
        "${jako_root[@]}" rm -f "$znacznik"
    fi
    for plik in "${kopie[@]}"; do
        "${jako_root[@]}" mkdir -p "$(dirname "$plik")"
        "${jako_root[@]}" cp -p "$praca/kopie$plik" "$plik"
    done
    rm -rf "$praca"
    exit "$kod"
}
trap sprzatanie EXIT

if [ -n "${ZELVON_DEB:-}" ]; then
    deb="$praca/deb/$(basename "$ZELVON_DEB")"
    cp "$ZELVON_DEB" "$deb"
else
    echo "== cpack"
    (cd "$praca" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$praca/deb") \
        >"$praca/cpack.log" 2>&1 || { cat "$praca/cpack.log"; exit 1; }
    pakiety=("$praca"/deb/zelvon_*.deb)
    if [ "${#pakiety[@]}" -ne 1 ] || [ ! -f "${pakiety[0]}" ]; then
        echo "FAIL: cpack made no single zelvon_*.deb:"
        cat "$praca/cpack.log"
        exit 1
    fi
    deb="${pakiety[0]}"
    echo "built $(basename "$deb") in $((SECONDS - poczatek)) s"
fi
# Named for its version, so packages for several Debian releases can sit side by side.
[ "$(basename "$deb")" = "zelvon_${wersja}_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
    { echo "FAIL: $(basename "$deb") is not named for version $wersja"; exit 1; }

if etap paczka; then
    echo "== dpkg-deb -I"
    dpkg-deb -I "$deb" | tee "$praca/info"
    pole() { dpkg-deb -f "$deb" "$1"; }
    [ "$(pole Package)" = zelvon ] || { echo "FAIL: Package is not zelvon"; exit 1; }
    [ "$(pole Version)" = "$wersja" ] || { echo "FAIL: Version is not $wersja"; exit 1; }
    [ "$(pole Section)" = games ] || { echo "FAIL: Section is not games"; exit 1; }
    [ "$(pole Maintainer)" = "Zespol Zelvon <zespol@zelvon.example>" ] ||
        { echo "FAIL: wrong Maintainer"; exit 1; }
    zaleznosci="$(pole Depends)"
    nazwy="$(tr ',' '\n' <<<"$zaleznosci" | awk '{print $1}')"
    if [ "$seria_sfml" = static ]; then
        potrzebne=(libc6 libgl1 libx11-6 libxrandr2 libudev1)
        for zbedny in $nazwy; do
            case " ${potrzebne[*]} " in
                *" $zbedny "*) ;;
                *) echo "FAIL: Depends names $zbedny, which is linked in or not needed: $zaleznosci"
                   exit 1 ;;
            esac
        done
    else
        potrzebne=("libsfml-graphics$seria_sfml" "libsfml-window$seria_sfml"
                   "libsfml-system$seria_sfml" libx11-6 libc6 libstdc++6)
    fi
    for potrzebny in "${potrzebne[@]}"; do
        if ! grep -Fqx "$potrzebny" <<<"$nazwy"; then
            echo "FAIL: Depends lacks $potrzebny: $zaleznosci"
            exit 1
        fi
    done

    echo "== lintian"
    # Informational tags are shown but pass; any error or warning fails, as does lintian failing.
    kod_lintiana=0
    lintian --pedantic --display-info --fail-on error,warning "$deb" >"$praca/lintian" 2>&1 ||
        kod_lintiana=$?
    grep -v '^running with root privileges' "$praca/lintian" || true
    if [ "$kod_lintiana" -ne 0 ] || grep -q '^[EW]:' "$praca/lintian"; then
        echo "FAIL: lintian exited with $kod_lintiana or reported errors or warnings"
        exit 1
    fi

    echo "== dpkg-deb -c"
    dpkg-deb -c "$deb" | tee "$praca/zawartosc"
    for plik in "${pliki[@]}"; do
        grep -q " \.$plik\$" "$praca/zawartosc" || { echo "FAIL: the package lacks $plik"; exit 1; }
    done

    # The desktop data as the package carries it.
    dpkg-deb -x "$deb" "$praca/rozpakowana"
    desktop-file-validate "$praca/rozpakowana/usr/share/applications/$id.desktop"
    # What is linked in comes with its licence.
    if [ "$seria_sfml" = static ]; then
        for licencja in Expat OFL-1.1 Zlib FTL; do
            grep -Fqx "License: $licencja" "$praca/rozpakowana/usr/share/doc/zelvon/copyright" ||
                { echo "FAIL: the copyright file has no $licencja licence"; exit 1; }
        done
    fi
    metainfo="$praca/rozpakowana/usr/share/metainfo/$id.metainfo.xml"
    appstreamcli validate --no-net --pedantic "$metainfo" 2>&1 | tee "$praca/appstream" ||
        { echo "FAIL: appstreamcli validate failed"; exit 1; }
    if grep -q '^[EW]:' "$praca/appstream"; then
        echo "FAIL: appstreamcli reports errors or warnings"
        exit 1
    fi
fi

etap instalacja || { echo "package checks done in $((SECONDS - poczatek)) s"; exit 0; }

# Suites on one machine share its /usr: one at a time past this point.
# The lock file is opened for reading, so a file left by another user still serves.
zamek=/tmp/zelvon-paczka.lock
[ -e "$zamek" ] || touch "$zamek"
exec 9<"$zamek"
flock -w 500 9 || { echo "FAIL: another package test held the lock for too long"; exit 1; }

# The marker tells a package left behind by a killed run of this test from a player's own.
znacznik=/var/tmp/zelvon-paczka-testowa
if dpkg-query -W -f='${Status}' zelvon 2>/dev/null | grep -q "install ok installed" &&
    [ ! -e "$znacznik" ]; then
    echo "note: a zelvon package was installed before; it stays installed, as this build"
    zostaw=1
else
    for plik in "${pliki[@]}"; do
        if [ -e "$plik" ] && ! dpkg -S "$plik" >/dev/null 2>&1; then
            echo "note: $plik belongs to no package; it is put back afterwards"
            mkdir -p "$praca/kopie$(dirname "$plik")"
            cp -p "$plik" "$praca/kopie$plik"
            kopie+=("$plik")
        fi
    done
fi

echo "== apt-get install"
"${jako_root[@]}" touch "$znacznik"
zainstalowana=1
"${jako_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb"

for plik in "${pliki[@]}"; do
    [ -s "$plik" ] || { echo "FAIL: $plik is not installed"; exit 1; }
    dpkg -S "$plik" | grep -q '^zelvon:' || { echo "FAIL: $plik is not zelvon's"; exit 1; }
done
echo "installed: ${#pliki[@]} files"

uruchom_xvfb

dom="$praca/dom"

echo "== the game from a terminal"
# A player's PATH on Debian has /usr/games in it; root's has not.
case ":$PATH:" in
    *:/usr/games:*) sciezki="$PATH" ;;
    *) sciezki="$PATH:/usr/games" ;;
esac
sciezka="$(PATH="$sciezki" command -v zelvon || true)"
[ "$sciezka" = /usr/games/zelvon ] ||
    { echo "FAIL: command -v zelvon gives '$sciezka', not /usr/games/zelvon"; exit 1; }
echo "$rekordy_przed" >"$praca/gra/wyniki.dat"
zagraj "$praca/gra" "" env HOME="$dom" PATH="$sciezki" zelvon
sprawdz_rekordy "$praca/gra/wyniki.dat" "started from a terminal"
# The graphics stack may keep caches in the home; the game's own files are what matters.
if [ -e "$dom/wyniki.dat" ] || [ -e "$dom/.local/share/zelvon" ]; then
    echo "FAIL: started from a terminal, the game wrote its records into the home"
    exit 1
fi
echo "the game closed with exit code 0 and updated wyniki.dat in the terminal's directory"

echo "== the game from the desktop entry"
# exec_grupy GROUP: the Exec of that group of the entry.
exec_grupy() {
    awk -v grupa="[$1]" '/^\[/ { w = $0 == grupa } w && sub(/^Exec=/, "")' \
        "/usr/share/applications/$id.desktop"
}
exec_linia="$(exec_grupy "Desktop Entry")"
# Its second action, on the entry's menu, starts the same with the colour marks.
[ "$(exec_grupy "Desktop Action znaki")" = "$exec_linia --znaki" ] ||
    { echo "FAIL: the colour marks' action runs '$(exec_grupy "Desktop Action znaki")'"; exit 1; }
# Field codes or quoting would need the desktop's own expansion rules; the entry uses neither.
case "$exec_linia" in
    *[%\"\'\\]*) echo "FAIL: Exec=$exec_linia needs field code or quote handling"; exit 1 ;;
esac
read -r -a polecenie <<<"$exec_linia"
# The entry names the class of the window it starts, for docks to match the two.
klasa="$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")"
[ -n "$klasa" ] || { echo "FAIL: the desktop entry has no StartupWMClass"; exit 1; }
mkdir -p "$dom/.local/share/zelvon"
echo "$rekordy_przed" >"$dom/.local/share/zelvon/wyniki.dat"
zagraj "$praca/inny" "$klasa" env -u XDG_DATA_HOME HOME="$dom" "${polecenie[@]}"
sprawdz_rekordy "$dom/.local/share/zelvon/wyniki.dat" "started from the menu"
[ ! -e "$dom/wyniki.dat" ] || { echo "FAIL: started from the menu, wyniki.dat is in the home"; exit 1; }
[ "$(ls -A "$dom/.local/share/zelvon")" = wyniki.dat ] ||
    { echo "FAIL: the data directory holds $(ls -A "$dom/.local/share/zelvon" | tr '\n' ' ')"; exit 1; }
[ -z "$(ls -A "$praca/inny")" ] ||
    { echo "FAIL: started from the menu, the game wrote into $praca/inny"; exit 1; }
echo "the game closed with exit code 0 and updated ~/.local/share/zelvon/wyniki.dat only"
zatrzymaj_xvfb

if [ "$zostaw" -eq 0 ]; then
    echo "== apt-get remove"
    usun_paczke
    "${jako_root[@]}" rm -f "$znacznik"
    zainstalowana=0
    if dpkg-query -W -f='${Status}' zelvon 2>/dev/null | grep -q "install ok installed"; then
        echo "FAIL: zelvon is still installed"
        exit 1
    fi
    for plik in "${pliki[@]}"; do
        if [ -e "$plik" ] && [ ! -e "$praca/kopie$plik" ]; then
            echo "FAIL: $plik is still there after removal"
            exit 1
        fi
    done
fi
echo "package test done in $((SECONDS - poczatek)) s"
