#!/usr/bin/env bash
# The Debian package the way a player gets it: built by cpack from the build tree, installed
# with apt-get, the game started from PATH on a private Xvfb and closed through its window, and
# the package removed again so the machine is left as it was found.
#   sprawdz_paczke.sh BUILD_DIR OKNO_GRY VERSION
# Exits 77 (skipped) only when it can be neither root nor use sudo without a password.
set -euo pipefail

build="$1"
okno_gry="$2"
wersja="$3"
poczatek=$SECONDS

if [ "$(id -u)" -eq 0 ]; then
    jako_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    jako_root=(sudo -n)
else
    echo "SKIP: installing a package needs root or sudo without a password"
    exit 77
fi
for narzedzie in cpack file dpkg-deb dpkg-shlibdeps apt-get Xvfb flock desktop-file-validate; do
    if ! command -v "$narzedzie" >/dev/null 2>&1; then
        echo "FAIL: $narzedzie not found (tools/zelvon-dev test installs it)"
        exit 1
    fi
done

# apt reads the package as its own unprivileged user, so the directory must be readable.
praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-paczka-XXXXXX")"
chmod 755 "$praca"
mkdir "$praca/deb" "$praca/gra" "$praca/kopie"
xvfb_pid=""
gra_pid=""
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
for potrzebny in libsfml-graphics2.5 libsfml-window2.5 libsfml-system2.5 libx11-6 libc6 \
                 libstdc++6; do
    if ! grep -Fqx "$potrzebny" <<<"$nazwy"; then
        echo "FAIL: Depends lacks $potrzebny: $zaleznosci"
        exit 1
    fi
done

echo "== dpkg-deb -c"
dpkg-deb -c "$deb" | tee "$praca/zawartosc"
pliki=(/usr/bin/zelvon /usr/share/applications/zelvon.desktop)
for rozmiar in 48 64 128 256; do
    pliki+=("/usr/share/icons/hicolor/${rozmiar}x${rozmiar}/apps/zelvon.png")
done
for plik in "${pliki[@]}"; do
    grep -q " \.$plik\$" "$praca/zawartosc" || { echo "FAIL: the package lacks $plik"; exit 1; }
done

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

sciezka="$(command -v zelvon || true)"
[ "$sciezka" = /usr/bin/zelvon ] ||
    { echo "FAIL: command -v zelvon gives '$sciezka', not /usr/bin/zelvon"; exit 1; }
for plik in "${pliki[@]}"; do
    [ -s "$plik" ] || { echo "FAIL: $plik is not installed"; exit 1; }
    dpkg -S "$plik" | grep -q '^zelvon:' || { echo "FAIL: $plik is not zelvon's"; exit 1; }
done
desktop-file-validate /usr/share/applications/zelvon.desktop
echo "installed: $sciezka and $((${#pliki[@]} - 1)) data files"

echo "== the game from PATH"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$praca/ekran" 2>"$praca/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
    grep -q '^[0-9]' "$praca/ekran" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
numer="$(head -n1 "$praca/ekran" 2>/dev/null || true)"
[ -n "$numer" ] || { echo "FAIL: Xvfb did not start:"; cat "$praca/xvfb.log"; exit 1; }
export DISPLAY=":$numer"

(cd "$praca/gra" && exec zelvon) >"$praca/gra.log" 2>&1 &
gra_pid=$!
if ! "$okno_gry" 30; then
    echo "game output:"
    cat "$praca/gra.log"
    exit 1
fi
for _ in $(seq 150); do
    kill -0 "$gra_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$gra_pid" 2>/dev/null; then
    echo "FAIL: the game did not end within 15 s of WM_DELETE_WINDOW"
    exit 1
fi
kod_gry=0
wait "$gra_pid" || kod_gry=$?
gra_pid=""
if [ "$kod_gry" -ne 0 ]; then
    echo "FAIL: the game ended with $kod_gry; its output:"
    cat "$praca/gra.log"
    exit 1
fi
echo "the game closed with exit code 0; its working directory holds: $(ls -A "$praca/gra")"
kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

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
