#!/usr/bin/env bash
# Every release file of the checked-out commit, built from that commit's tree alone, into one
# directory with SHA256SUMS over them and the build information beside it
# (zelvon-<version>.buildinfo, tools/wydanie/informacje.sh): what each file was built with. Two
# clean clones of one commit give the same bytes wherever they lie, built with the same packages
# and sources: times come from the commit (SOURCE_DATE_EPOCH), and no path, user or host gets
# into a file (the flags and packing rules in CMakeLists.txt and tools/windows/spakuj_zip.sh).
#   tools/wydanie/wydaj.sh DIST_DIR
# Builds in ZELVON_RELEASE_BUILD_DIR (build-release/ by default), afresh each time except for
# the static SFML and FreeType of the Windows and the portable game (zalezosci/), which stay there
# and are rebuilt only when their recipe changes, and the Debian 13 roots.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$1"
dist="$(cd "$1" && pwd)"
rel="${ZELVON_RELEASE_BUILD_DIR:-$root/build-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
poczatek=$SECONDS

komunikat() {
    echo "wydaj.sh: $*" >&2
}

if [ -n "$(git -C "$root" status --porcelain --untracked-files=normal)" ]; then
    komunikat "the tree has changes that are not committed; a release is made of a commit:"
    git -C "$root" status --short >&2
    exit 1
fi
commit="$(git -C "$root" rev-parse HEAD)"
SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct "$commit")"
export SOURCE_DATE_EPOCH
wersja="$(sed -n 's/^project(zelvon VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
[ -n "$wersja" ] || { komunikat "no version in CMakeLists.txt's project()"; exit 1; }
komunikat "release $wersja of $commit, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC')"

rm -rf "$rel/zrodla" "$rel/linux" "$rel/windows" "$rel/przenosna" "$rel/SHA256SUMS"
rm -f "$dist"/zelvon[-_]* "$dist/SHA256SUMS"
export ZELVON_ZALEZNOSCI="$rel/zalezosci"
# The Debian 13 build tree lives inside its root; it goes, the roots stay.
rm -rf --one-file-system "$rel/debian13/budowa/zelvon"
mkdir -p "$rel/zrodla"

# The sources: the commit's tree, from which everything below is built.
zrodla="zelvon-$wersja"
git -C "$root" archive --format=tar --prefix="$zrodla/" "$commit" | gzip -9n >"$dist/$zrodla.tar.gz"
tar -xzf "$dist/$zrodla.tar.gz" -C "$rel/zrodla"
src="$rel/zrodla/$zrodla"

# The Debian 12 package.
komunikat "building the Debian package"
cmake -S "$src" -B "$rel/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$rel/linux" -j "$jobs" >"$rel/linux.log" 2>&1 || { cat "$rel/linux.log"; exit 1; }
(cd "$rel/linux" && cpack -G DEB -B "$rel/linux/pakiet") >"$rel/cpack.log" 2>&1 ||
    { cat "$rel/cpack.log"; exit 1; }
cp "$rel/linux/pakiet"/zelvon_*.deb "$dist/"

# The Windows game in its zip, and its setup program.
komunikat "building the Windows game"
"$src/tools/windows/zbuduj.sh" "$rel/windows" wydanie
cp "$rel/windows"/zelvon-*-win64.zip "$rel/windows"/zelvon-*-win64-setup.exe "$dist/"

# The portable Linux game's tarball and its package for Debian releases without SFML 2.
komunikat "building the portable Linux game"
"$src/tools/przenosna/zbuduj.sh" "$rel/przenosna" "$dist" >"$rel/przenosna.log" 2>&1 ||
    { cat "$rel/przenosna.log"; exit 1; }

# The Debian 13 package, built and tested in a Debian 13 root made with mmdebstrap, which stays
# in the release's build directory like the Windows dependencies. It is built from the same
# sources, at the same paths inside the root whatever the machine's are.
komunikat "building the Debian 13 package"
bash "$src/tools/korzenie/korzenie.sh" paczka "$rel/debian13" "$dist"

(cd "$dist" && sha256sum -- zelvon[-_]*) >"$rel/SHA256SUMS"
mv "$rel/SHA256SUMS" "$dist/SHA256SUMS"
# What they were built with, beside the sums and not among them: it names this machine's
# packages, which another machine may have in other versions and still build the same bytes.
bash "$src/tools/wydanie/informacje.sh" zapisz "$dist/zelvon-$wersja.buildinfo" "$dist" "$commit" \
    "$wersja" "$SOURCE_DATE_EPOCH" --windows "$ZELVON_ZALEZNOSCI/windows/prefiks" \
    --linux "$ZELVON_ZALEZNOSCI/linux/prefiks" --korzen "$rel/debian13/budowa"
komunikat "done in $((SECONDS - poczatek)) s:"
(cd "$dist" && ls -l -- zelvon[-_]* SHA256SUMS && cat SHA256SUMS) >&2
