#!/usr/bin/env bash
# Installs the build tree into a throwaway prefix and checks what lands there: exactly the game,
# its menu entry and launcher, icons, AppStream data, manual page and licences, each valid, and
# the menu launcher starting the game in the player's data directory.
#   sprawdz_instalacje.sh SOURCE_DIR BUILD_DIR PACKAGE_VERSION
set -euo pipefail

zrodla="$1"
build="$2"
wersja_pakietu="$3"
id=example.zelvon.zelvon
prefiks="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-instalacja-XXXXXX")"
trap 'rm -rf "$prefiks"' EXIT

for narzedzie in desktop-file-validate appstreamcli; do
    command -v "$narzedzie" >/dev/null 2>&1 ||
        { echo "FAIL: $narzedzie not found (tools/zelvon-dev test installs it)"; exit 1; }
done

cmake --install "$build" --prefix "$prefiks/usr" >/dev/null
usr="$prefiks/usr"

oczekiwane="usr/games/zelvon
usr/libexec/zelvon/uruchom-z-menu
usr/share/applications/$id.desktop
usr/share/metainfo/$id.metainfo.xml
usr/share/man/man6/zelvon.6.gz
usr/share/doc/zelvon/copyright
usr/share/doc/zelvon/changelog.Debian.gz"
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

for program in games/zelvon libexec/zelvon/uruchom-z-menu; do
    [ -x "$usr/$program" ] || { echo "FAIL: usr/$program is not executable"; exit 1; }
done
for rozmiar in 48 64 128 256; do
    cmp "$build/ikony/zelvon-$rozmiar.png" \
        "$usr/share/icons/hicolor/${rozmiar}x${rozmiar}/apps/zelvon.png"
done
zcat "$usr/share/man/man6/zelvon.6.gz" | cmp - "$zrodla/docs/zelvon.6"

# The menu entry names the launcher of this very prefix, and the launcher this prefix's game;
# its action, the game with colour marks, the same launcher with --znaki.
desktop-file-validate "$usr/share/applications/$id.desktop"
# exec_grupy GROUP: the Exec of that group of the entry.
exec_grupy() {
    awk -v grupa="[$1]" '/^\[/ { w = $0 == grupa } w && sub(/^Exec=/, "")' \
        "$usr/share/applications/$id.desktop"
}
exec_linia="$(exec_grupy "Desktop Entry")"
if [ "$exec_linia" != "$usr/libexec/zelvon/uruchom-z-menu" ]; then
    echo "FAIL: the menu entry runs '$exec_linia', not this prefix's launcher"
    exit 1
fi
grep -qx 'Actions=znaki;' "$usr/share/applications/$id.desktop" ||
    { echo "FAIL: the menu entry has no colour marks' action"; exit 1; }
exec_znakow="$(exec_grupy "Desktop Action znaki")"
if [ "$exec_znakow" != "$usr/libexec/zelvon/uruchom-z-menu --znaki" ]; then
    echo "FAIL: the colour marks' action runs '$exec_znakow', not this prefix's launcher with --znaki"
    exit 1
fi
grep -Fqx "gra=\"$usr/games/zelvon\"" "$usr/libexec/zelvon/uruchom-z-menu" ||
    { echo "FAIL: the launcher does not start this prefix's game"; exit 1; }

walidacja="$(appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" 2>&1)" ||
    { echo "FAIL: appstreamcli validate:"; echo "$walidacja"; exit 1; }
if grep -q '^[EW]:' <<<"$walidacja"; then
    echo "FAIL: appstreamcli reports errors or warnings:"
    echo "$walidacja"
    exit 1
fi
grep -Fq "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$usr/share/metainfo/$id.metainfo.xml" ||
    { echo "FAIL: the AppStream data does not launch $id.desktop"; exit 1; }

# The licence texts in the copyright file are the ones of the repository, word for word.
# tekst_licencji FILE NAME: the text under the first "License: NAME" that has one (a Files
# paragraph may name its licence with no text), with the indent undone and no trailing blanks.
tekst_licencji() {
    awk -v naglowek="License: $2" '
        $0 == naglowek { w = 1; tekst = ""; next }
        w && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; tekst = tekst $0 "\n"; next }
        w && tekst != "" { exit }
        { w = 0 }
        END { sub(/\n+$/, "\n", tekst); printf "%s", tekst }' "$1"
}
copyright="$usr/share/doc/zelvon/copyright"
diff <(tekst_licencji "$copyright" Expat) <(sed -n '/^Permission is hereby granted/,$p' "$zrodla/LICENSE") ||
    { echo "FAIL: the copyright file's Expat text is not LICENSE's"; exit 1; }
diff <(tekst_licencji "$copyright" OFL-1.1) \
    <(tekst_licencji "$zrodla/assets/LiberationSans-LICENSE.txt" SIL-OFL-1.1) ||
    { echo "FAIL: the copyright file's OFL-1.1 text is not the font's"; exit 1; }
# A package with a Debian revision: its newest entry must name the package's version.
naglowek="$(zcat "$usr/share/doc/zelvon/changelog.Debian.gz" | head -n1)"
case "$naglowek" in
    "zelvon ($wersja_pakietu) "*";"*) ;;
    *)
        echo "FAIL: changelog.Debian.gz opens with '$naglowek', not version $wersja_pakietu"
        exit 1
        ;;
esac

# The launcher with a stand-in game that reports where it was started, for each kind of
# XDG_DATA_HOME; the XDG rules treat an empty or relative one as unset.
cat >"$usr/games/zelvon" <<'EOF'
#!/bin/sh
pwd >"$ZELVON_RAPORT"
for slowo in "$@"; do
    echo "$slowo" >>"$ZELVON_RAPORT"
done
EOF
dom="$prefiks/dom"
mkdir -p "$dom" "$prefiks/inny"
while IFS='|' read -r opis xdg oczekiwany; do
    rm -rf "$dom/.local" "$prefiks/xdg"
    (cd "$prefiks/inny" &&
        if [ "$xdg" = "-" ]; then
            env -u XDG_DATA_HOME HOME="$dom" ZELVON_RAPORT="$prefiks/raport" "$exec_linia"
        else
            env XDG_DATA_HOME="${xdg//@/$prefiks}" HOME="$dom" ZELVON_RAPORT="$prefiks/raport" \
                "$exec_linia"
        fi)
    oczekiwany="${oczekiwany//@/$prefiks}"
    if [ "$(cat "$prefiks/raport")" != "$oczekiwany" ]; then
        echo "FAIL: XDG_DATA_HOME $opis: the game started in $(cat "$prefiks/raport"), not $oczekiwany"
        exit 1
    fi
done <<'PRZYPADKI'
unset|-|@/dom/.local/share/zelvon
empty||@/dom/.local/share/zelvon
relative|wzgledny|@/dom/.local/share/zelvon
absolute and missing|@/xdg/dane|@/xdg/dane/zelvon
PRZYPADKI
# shellcheck disable=SC2086  # the action's words, split as a desktop splits them
(cd "$prefiks/inny" && env -u XDG_DATA_HOME HOME="$dom" ZELVON_RAPORT="$prefiks/raport" $exec_znakow)
if [ "$(cat "$prefiks/raport")" != "$dom/.local/share/zelvon
--znaki" ]; then
    echo "FAIL: the colour marks' action started: $(cat "$prefiks/raport")"
    exit 1
fi
echo "installed: $(tr '\n' ' ' <<<"$zainstalowane")"
