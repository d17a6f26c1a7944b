#!/usr/bin/env bash
# Installs the build tree into a throwaway prefix and checks that exactly the game, its menu
# entry and its icons land where a desktop looks for them.
#   sprawdz_instalacje.sh BUILD_DIR
set -euo pipefail

build="$1"
prefiks="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-instalacja-XXXXXX")"
trap 'rm -rf "$prefiks"' EXIT

cmake --install "$build" --prefix "$prefiks/usr" >/dev/null

oczekiwane="usr/bin/zelvon
usr/share/applications/zelvon.desktop"
for rozmiar in 48 64 128 256; do
    oczekiwane+="
usr/share/icons/hicolor/${rozmiar}x${rozmiar}/apps/zelvon.png"
done
zainstalowane="$(cd "$prefiks" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
if [ "$zainstalowane" != "$(LC_ALL=C sort <<<"$oczekiwane")" ]; then
    echo "FAIL: installed files differ from what was expected:"
    diff <(LC_ALL=C sort <<<"$oczekiwane") <(echo "$zainstalowane") || true
    exit 1
fi

[ -x "$prefiks/usr/bin/zelvon" ] || { echo "FAIL: usr/bin/zelvon is not executable"; exit 1; }
for rozmiar in 48 64 128 256; do
    cmp "$build/ikony/zelvon-$rozmiar.png" \
        "$prefiks/usr/share/icons/hicolor/${rozmiar}x${rozmiar}/apps/zelvon.png"
done
echo "installed: $(tr '\n' ' ' <<<"$zainstalowane")"
