#!/usr/bin/env bash
# The Windows game: SFML and FreeType cross-built static from Debian's source packages, then
# zelvon.exe, its zip and its setup program in one build directory, with the programs the Windows
# tests run beside the game (sonda_dpi.exe, stres_zapisu.exe, rekordy_pliku.exe).
#   tools/windows/zbuduj.sh BUILD_DIR [wydanie]
# With "wydanie" only the release files are built, as a release and the reproducibility test's
# second build need.
# Needs mingw-w64, cmake, dpkg-dev and apt's keyrings (tools/zelvon-dev windows installs them).
# A second run reuses the dependencies (built by tools/zaleznosci.sh, once per version of it and
# of the toolchain file) and rebuilds the game incrementally. They live in ZELVON_ZALEZNOSCI,
# build-zalezosci/ at the top of the sources by default, which the portable game shares.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$1"
build="$(cd "$1" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
toolchain="$root/tools/windows/mingw-w64.cmake"

# The static SFML and FreeType, shared with the portable Linux game (tools/zaleznosci.sh); the
# directory used is noted in the build directory for builds that reuse it.
zal="${ZELVON_ZALEZNOSCI:-$root/build-zalezosci}"
prefiks="$(bash "$root/tools/zaleznosci.sh" windows "$zal")"
(cd "$zal" && pwd) >"$build/zalezosci-katalog"

# --- The game ---------------------------------------------------------------------------------
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DZELVON_ZALEZNOSCI_WINDOWS="$prefiks" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >/dev/null
cele=()
[ "${2:-}" != wydanie ] || cele=(--target zelvon zip_windows instalator_windows)
cmake --build "$build" -j "$jobs" "${cele[@]}"
