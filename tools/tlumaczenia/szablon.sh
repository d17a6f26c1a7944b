#!/usr/bin/env bash
# Makes the translations' template, po/zelvon.pot, from the game's sources, its menu entry and
# its AppStream data: szablon.sh SOURCE_DIR OUTPUT.
set -euo pipefail

zrodla="$1"
wyjscie="$2"
tymczasowy="$(mktemp -d)"
trap 'rm -rf "$tymczasowy"' EXIT
cd "$zrodla"

# Only file names in the references, so that a line moved in a source leaves the template as it
# is; the creation date is left out for the same reason.
wspolne=(--add-location=file --add-comments=TRANSLATORS: --package-name=zelvon
         --copyright-holder="Zespol Zelvon" --msgid-bugs-address=zespol@zelvon.example)
# The game's texts are Windows-1250 bytes ("\xF3" is "ó"); the template holds them in UTF-8.
xgettext "${wspolne[@]}" --from-code=CP1250 --language=C++ -k -kN_ \
    -o "$tymczasowy/gra.pot" src/*.cpp src/*.h
xgettext "${wspolne[@]}" --language=Desktop -o "$tymczasowy/pulpit.pot" \
    tools/pulpit/zelvon.desktop.in
xgettext "${wspolne[@]}" -o "$tymczasowy/metainfo.pot" tools/pulpit/zelvon.metainfo.xml
msgcat --add-location=file -o "$tymczasowy/zelvon.pot" "$tymczasowy/gra.pot" \
    "$tymczasowy/pulpit.pot" "$tymczasowy/metainfo.pot"
sed -e '/^"POT-Creation-Date: /d' -e 's/^"Content-Type: text\/plain; charset=CHARSET/"Content-Type: text\/plain; charset=UTF-8/' \
    "$tymczasowy/zelvon.pot" >"$wyjscie"
