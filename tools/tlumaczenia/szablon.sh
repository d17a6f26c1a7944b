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
# The menu entry and the AppStream data are added to the same file (-j), which keeps the first
# run's header; the AppStream data goes by the project's own rules, as gettext's releases differ.
wynik="$tymczasowy/zelvon.pot"
xgettext "${wspolne[@]}" --from-code=CP1250 --language=C++ -k -kN_ -o "$wynik" src/*.cpp src/*.h
xgettext "${wspolne[@]}" -j --language=Desktop -o "$wynik" tools/pulpit/zelvon.desktop.in
xgettext "${wspolne[@]}" -j --its=tools/tlumaczenia/its/zelvon-metainfo.its -o "$wynik" \
    tools/pulpit/zelvon.metainfo.xml
sed -e '/^"POT-Creation-Date: /d' -e 's/^"Content-Type: text\/plain; charset=CHARSET/"Content-Type: text\/plain; charset=UTF-8/' \
    "$wynik" >"$wyjscie"
