#!/usr/bin/env bash
# A release built again from its build information, and whether it came out the same.
#   tools/wydanie/odtworz.sh BUILDINFO [DIST_DIR]   (tools/zelvon-dev rebuild BUILDINFO)
# Run in a clone at the commit BUILDINFO names, with nothing uncommitted. First says which of the
# recorded packages this machine has in other versions; then builds every release file as the
# release does (tools/wydanie/wydaj.sh) into DIST_DIR (build-release/odtworzone/ by default),
# and compares what this build used (the packages, the source packages it fetched, the Debian 13
# root it made) and the files with what BUILDINFO records, both ways: a version changed and a
# package used that is not recorded both differ. Exits 0 only when every version and every file
# is the same, 1 when any differs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: odtworz.sh BUILDINFO [DIST_DIR]" >&2
    exit 2
fi
informacje="$root/tools/wydanie/informacje.sh"

komunikat() {
    echo "odtworz.sh: $*" >&2
}

# A copy of the file under its own name, so that the build cannot remove it from under us.
kopia="$(mktemp -d)"
trap 'rm -rf "$kopia"' EXIT
zapisane="$kopia/$(basename "$1")"
cp "$1" "$zapisane"
pole() {
    sed -n "s/^$1: //p" "$zapisane" | head -n 1
}
commit="$(pole Commit)"
wersja="$(pole Version)"
if [ -z "$commit" ] || [ -z "$wersja" ]; then
    komunikat "$1 names no commit or version"
    exit 1
fi
if [ "$(git -C "$root" rev-parse HEAD)" != "$commit" ]; then
    komunikat "this clone is at $(git -C "$root" rev-parse HEAD), the release was built from $commit:"
    komunikat "git checkout $commit (then run this again)"
    exit 1
fi
wyjscie="${2:-${ZELVON_RELEASE_BUILD_DIR:-$root/build-release}/odtworzone}"

echo "== release $wersja of $commit, built again"
echo "== this machine's packages before building"
"$informacje" sprawdz "$zapisane" - || komunikat "some packages differ from the recorded ones (above): the files may differ"

"$root/tools/wydanie/wydaj.sh" "$wyjscie"

echo "== the build against the recorded one"
kod=0
"$informacje" sprawdz "$zapisane" "$wyjscie" "$wyjscie/zelvon-$wersja.buildinfo" || kod=$?
exit "$kod"
