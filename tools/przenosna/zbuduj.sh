#!/usr/bin/env bash
# The portable Linux game: SFML and FreeType built static from Debian's source packages, then the
# game linked with them and the C++ runtime, its tarball and its Debian package for releases
# without SFML 2, all inside one build directory.
#   tools/przenosna/zbuduj.sh BUILD_DIR [OUTDIR]
# Leaves zelvon-<version>-linux-x86_64.tar.gz and the zelvon_<version>-<revision>_amd64.deb the
# build names in BUILD_DIR, and copies both into OUTDIR when given. The dependencies are shared with the Windows game
# (tools/zaleznosci.sh, in ZELVON_ZALEZNOSCI, build-zalezosci/ at the top of the sources by
# default); a second run reuses them and rebuilds the game incrementally.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
[ $# -ge 1 ] || { echo "usage: tools/przenosna/zbuduj.sh BUILD_DIR [OUTDIR]" >&2; exit 2; }
mkdir -p "$1"
build="$(cd "$1" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

zal="${ZELVON_ZALEZNOSCI:-$root/build-zalezosci}"
prefiks="$(bash "$root/tools/zaleznosci.sh" linux "$zal")"
(cd "$zal" && pwd) >"$build/zalezosci-katalog"

# The package's version names the first Debian release without SFML 2, which the build knows
# (tools/debian/dokumentacja.cmake).
cmake -S "$root" -B "$build" -DZELVON_PRZENOSNA_PREFIKS="$prefiks" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs"
wersja="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
# Only what an earlier cpack left: the package's own files beside it are the build's, and Ninja,
# unlike Makefiles, would not make them again for cpack.
rm -rf "$build/pakiet/_CPack_Packages" "$build"/pakiet/zelvon_*.deb
# The package's files carry the release's time, as the tarball's do, so that it too comes out the
# same when built again.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(cat "$build/czas_wydania.txt")}"
export SOURCE_DATE_EPOCH
(cd "$build" && cpack -G DEB -B "$build/pakiet") >"$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log"; exit 1; }
debs=("$build"/pakiet/zelvon_*_amd64.deb)
deb="$(basename "${debs[0]}")"
cp "$build/pakiet/$deb" "$build/$deb"
if [ $# -ge 2 ]; then
    mkdir -p "$2"
    cp "$build/zelvon-$wersja-linux-x86_64.tar.gz" "$build/$deb" "$2/"
fi
