#!/usr/bin/env bash
# The portable game's tarball, the same bytes from the same files whoever packs it, wherever and
# whenever: entries sorted by name, with the release's time, root as owner and fixed permissions,
# and no name or time in the gzip header. The game goes in stripped, as the packages carry it.
#   tools/przenosna/spakuj.sh TARBALL FOLDER TIME_FILE STRIP OBJCOPY GAME OTHER_FILE...
# (the portable build's target tarball_przenosny runs it)
set -euo pipefail

tarball="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
folder="$2"
czas="$(cat "$3")"
strip_="$4"
objcopy_="$5"
gra="$6"
shift 6

robocze="$(dirname "$tarball")/tarball"
rm -rf "$robocze"
mkdir -p "$robocze/$folder"
"$strip_" -o "$robocze/$folder/zelvon" "$gra"
"$objcopy_" --remove-section=.comment "$robocze/$folder/zelvon"
for plik in "$@"; do
    cp "$plik" "$robocze/$folder/"
done
chmod 644 "$robocze/$folder"/*
chmod 755 "$robocze/$folder" "$robocze/$folder/zelvon" "$robocze/$folder/add-to-menu.sh" \
    "$robocze/$folder/uruchom-z-menu"
rm -f "$tarball"
(cd "$robocze" && tar --sort=name --mtime="@$czas" --owner=0 --group=0 --numeric-owner \
    --format=gnu -cf - "$folder") | gzip -9n >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
