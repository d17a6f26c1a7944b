#!/usr/bin/env bash
# The build information's check (tools/wydanie/informacje.sh sprawdz) against a build and
# against the machine: it reports each version that differs, both ways, and its exit status says
# whether any did; a package installed for two architectures is one package.
#   sprawdz_informacje.sh SOURCES
# Works on a copy of this machine's dpkg database (DPKG_ADMINDIR) with libc6 installed for i386
# too, as wine's 32-bit half has it, and on a build information written from it for a source
# tarball of a few bytes. Exit 0 when every case holds.
set -euo pipefail

zrodla="$1"
informacje="$zrodla/tools/wydanie/informacje.sh"
praca="$(mktemp -d)"
trap 'rm -rf "$praca"' EXIT
bledy=0
blad() {
    echo "FAIL $*" >&2
    bledy=$((bledy + 1))
}

mkdir -p "$praca/dpkg/info" "$praca/dpkg/updates" "$praca/dist"
cp /var/lib/dpkg/status "$praca/dpkg/status"
wersja="$(dpkg-query -W -f='${Version}' libc6)"
cat >>"$praca/dpkg/status" <<EOF

Package: libc6
Status: install ok installed
Priority: optional
Section: libs
Maintainer: GNU Libc Maintainers <debian-glibc@lists.debian.org>
Architecture: i386
Multi-Arch: same
Source: glibc
Version: $wersja
Depends: libgcc-s1
Description: GNU C Library: Shared libraries
EOF
export DPKG_ADMINDIR="$praca/dpkg"
[ "$(dpkg-query -W libc6 | wc -l)" -eq 2 ] || { echo "libc6 is not there for two architectures" >&2; exit 1; }

plik=zelvon-1.0.tar.gz
echo zelvon >"$praca/dist/$plik"
zapisane="$praca/dist/zelvon-1.0.buildinfo"
bash "$informacje" zapisz "$zapisane" "$praca/dist" 0123abc 1.0 0
libc6="$(grep -c '^ libc6 ' "$zapisane" || true)"
[ "$libc6" -eq 1 ] || blad "libc6 listed $libc6 times in the build information"
grep -qxF " libc6 (= $wersja)" "$zapisane" || blad "libc6 not recorded at $wersja"

# Against the machine it was written on: the same, libc6 for i386 beside amd64 included.
if ! wynik="$(bash "$informacje" sprawdz "$zapisane" - 2>&1)"; then
    blad "against the machine: exit 1 where nothing differs:"$'\n'"$wynik"
fi

# Against a build's own information, changed in one way each: what the check must print, and
# its exit status.
wypadek() {
    local opis="$1" zmiana="$2" kod="$3" linia="$4" obecne="$praca/obecne.buildinfo" wynik rc=0
    sed "$zmiana" "$zapisane" >"$obecne"
    wynik="$(bash "$informacje" sprawdz "$zapisane" - "$obecne" 2>&1)" || rc=$?
    if [ "$rc" -ne "$kod" ]; then
        blad "$opis: exit $rc, not $kod:"$'\n'"$wynik"
    fi
    if ! grep -qxF -- "$linia" <<<"$wynik"; then
        blad "$opis: no line \"$linia\" in:"$'\n'"$wynik"
    fi
}
wypadek "the same" 's/^$//' 0 \
    "versions: all $(grep -c '^ ' "$zapisane") recorded are the same, and nothing else was used"
wypadek "one version differs" "s/^ libc6 (= .*)\$/ libc6 (= 9.99-1)/" 1 \
    "differs: $plik: libc6 (= $wersja) was used; here (= 9.99-1)"
wypadek "a package used that is not recorded" '/^Built-With:$/a\ zelvon-proba (= 1.0-1)' 1 \
    "differs: $plik: zelvon-proba (= 1.0-1) is used here; not recorded"
wypadek "a package recorded that is not used" '/^ libc6 (= /d' 1 \
    "differs: $plik: libc6 (= $wersja) was used; here none"

[ "$bledy" -eq 0 ] || exit 1
echo "the build information's check: the machine with libc6 for two architectures, and a build the same, one version changed, a package more and one less"
