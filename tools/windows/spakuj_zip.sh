#!/usr/bin/env bash
# The Windows zip, the same bytes from the same files whoever packs it, wherever and whenever:
# entries in the order given, with fixed permissions and the release's time, and none of the
# packer's user ids or time zone (zip -X leaves out the Unix extra fields).
#   tools/windows/spakuj_zip.sh ZIP FOLDER TIME_FILE EXE OTHER_FILE...   (the build's zip_windows)
set -euo pipefail

zip_plik="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
folder="$2"
czas="$(cat "$3")"
shift 3

robocze="$(dirname "$zip_plik")/zip"
rm -rf "$robocze"
mkdir -p "$robocze/$folder"
nazwy=()
for plik in "$@"; do
    cp "$plik" "$robocze/$folder/"
    nazwy+=("$folder/$(basename "$plik")")
done
chmod 644 "$robocze/$folder"/*
chmod 755 "$robocze/${nazwy[0]}"
touch -d "@$czas" "$robocze/$folder"/*
rm -f "$zip_plik"
(cd "$robocze" && TZ=UTC zip -X -D -q "$zip_plik" "${nazwy[@]}")
