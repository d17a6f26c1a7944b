#!/usr/bin/env bash
# The portable game's menu script as a player runs it, without root and under a throwaway home:
# for a home with no data directory yet and for an XDG_DATA_HOME of its own that already holds
# another program's entry, it must write only the entry and the icons under the data directory,
# an entry desktop-file-validate accepts whose Exec, read by the Desktop Entry rules, names the
# launcher in a folder whose name holds every character those rules escape; that launcher must
# start the game in the data directory's zelvon/; adding twice must change nothing; and --remove
# must leave the tree as it was but for those records.
#   sprawdz_menu.sh UNPACKED_GAME_FOLDER
set -euo pipefail

zrodlo="$(realpath "$1")"
for narzedzie in desktop-file-validate setpriv; do
    command -v "$narzedzie" >/dev/null 2>&1 ||
        { echo "FAIL: $narzedzie not found (tools/zelvon-dev test installs it)"; exit 1; }
done
praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-menu-XXXXXX")"
trap 'rm -rf "$praca"' EXIT
chmod 755 "$praca"
# The player's files; what the test notes lies beside them.
pias="$praca/piaskownica"
mkdir -p "$pias" "$praca/wyjscie"

# As root the script runs as nobody, so a write outside what the player owns fails outright.
gracz=()
if [ "$(id -u)" -eq 0 ]; then
    gracz=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
jako_gracz() {
    "${gracz[@]}" "$@"
}

# A folder name with a space, both quotes, a backslash, a dollar, a backtick and a percent sign.
folder="$pias/gry/Zel von \"1\" 'a' \\b \$HOME \`x\` 100%"
mkdir -p "$folder"
cp -a "$zrodlo/." "$folder/"
# The stand-in game notes the directory it was started in, where the real one keeps its records,
# and the words it was given, a line each.
# shellcheck disable=SC2016  # expanded by the stand-in, not here
printf '#!/bin/sh\npwd -P >"$ZELVON_GDZIE"\nfor s in "$@"; do echo "$s" >>"$ZELVON_GDZIE"; done\n' \
    >"$folder/zelvon"
chmod 755 "$folder/zelvon"
[ "${#gracz[@]}" -eq 0 ] || chown -R 65534:65534 "$pias" "$praca/wyjscie"

# The Exec value read as a desktop does: the string escapes first, then the quoting rules, then
# %% as %. Prints one argument a line; fails on anything the rules do not allow.
argumenty_exec() {
    local wartosc="$1" napis="" i z u=$'\\'
    for ((i = 0; i < ${#wartosc}; i++)); do
        z="${wartosc:i:1}"
        if [ "$z" = "$u" ]; then
            i=$((i + 1))
            case "${wartosc:i:1}" in
                s) napis+=" " ;; n) napis+=$'\n' ;; t) napis+=$'\t' ;; r) napis+=$'\r' ;;
                "$u") napis+="$u" ;;
                *) echo "FAIL: a string escape \\${wartosc:i:1} in Exec" >&2; return 1 ;;
            esac
        else
            napis+="$z"
        fi
    done
    local arg="" w_cudzyslowie=0 ma_arg=0
    for ((i = 0; i < ${#napis}; i++)); do
        z="${napis:i:1}"
        if [ "$w_cudzyslowie" -eq 1 ]; then
            if [ "$z" = '"' ]; then
                w_cudzyslowie=0
            elif [ "$z" = "$u" ]; then
                i=$((i + 1))
                case "${napis:i:1}" in
                    '"' | '`' | '$' | "$u") arg+="${napis:i:1}" ;;
                    *) echo "FAIL: \\${napis:i:1} inside quotes in Exec" >&2; return 1 ;;
                esac
            else
                arg+="$z"
            fi
        elif [ "$z" = ' ' ]; then
            [ "$ma_arg" -eq 0 ] || printf '%s\n' "${arg//%%/%}"
            arg="" ma_arg=0
        elif [ "$z" = '"' ]; then
            w_cudzyslowie=1 ma_arg=1
        else
            case "$z" in
                [\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]) echo "FAIL: '$z' unquoted in Exec" >&2; return 1 ;;
            esac
            arg+="$z" ma_arg=1
        fi
    done
    [ "$w_cudzyslowie" -eq 0 ] || { echo "FAIL: an unterminated quote in Exec" >&2; return 1; }
    [ "$ma_arg" -eq 0 ] || printf '%s\n' "${arg//%%/%}"
}

stan() {
    (cd "$pias" && find . -printf '%y %p\n' | LC_ALL=C sort)
}

# Each case: a name, the XDG_DATA_HOME to set (empty: unset) and a set-up command.
przypadek() {
    local nazwa="$1" xdg="$2"
    shift 2
    echo "== $nazwa"
    local dom="$pias/dom-$nazwa"
    mkdir -p "$dom"
    "$@"
    [ "${#gracz[@]}" -eq 0 ] || chown -R 65534:65534 "$pias" "$praca/wyjscie"
    local dane="${xdg:-$dom/.local/share}"
    local srodowisko=(env -i PATH="$PATH" HOME="$dom" ZELVON_GDZIE="$praca/wyjscie/gdzie")
    [ -z "$xdg" ] || srodowisko+=(XDG_DATA_HOME="$xdg")
    stan >"$praca/przed"

    (cd "$dom" && jako_gracz "${srodowisko[@]}" "$folder/add-to-menu.sh") ||
        { echo "FAIL: $nazwa: add-to-menu.sh failed"; exit 1; }
    stan >"$praca/po"
    local nowe
    nowe="$(comm -13 "$praca/przed" "$praca/po" | cut -d' ' -f2-)"
    [ -z "$(comm -23 "$praca/przed" "$praca/po")" ] ||
        { echo "FAIL: $nazwa: add-to-menu.sh removed or changed the type of:"; comm -23 "$praca/przed" "$praca/po"; exit 1; }
    local wpis="$dane/applications/example.zelvon.zelvon.desktop" sciezka
    while IFS= read -r sciezka; do
        case "$pias/${sciezka#./}" in
            "$wpis" | "$dane"/icons/hicolor/* | "$dane"/icons/hicolor | "$dane" | "$dane/applications" | \
                "$dane/icons") ;;
            "$dom/.local") [ -z "$xdg" ] || { echo "FAIL: $nazwa: wrote $sciezka"; exit 1; } ;;
            *) echo "FAIL: $nazwa: add-to-menu.sh wrote $sciezka, outside the menu's places"; exit 1 ;;
        esac
    done <<<"$nowe"
    local r
    for r in 48 64 128 256; do
        cmp -s "$folder/zelvon-$r.png" "$dane/icons/hicolor/${r}x$r/apps/zelvon.png" ||
            { echo "FAIL: $nazwa: no ${r}x$r icon in the hicolor theme"; exit 1; }
    done
    desktop-file-validate "$wpis" || { echo "FAIL: $nazwa: desktop-file-validate"; exit 1; }
    # Added again (after the folder moved, say), it still remembers what the first time made.
    cp "$wpis" "$praca/wpis"
    (cd "$dom" && jako_gracz "${srodowisko[@]}" "$folder/add-to-menu.sh" >/dev/null) ||
        { echo "FAIL: $nazwa: add-to-menu.sh failed the second time"; exit 1; }
    if ! stan | diff "$praca/po" - || ! cmp "$praca/wpis" "$wpis"; then
        echo "FAIL: $nazwa: adding a second time changed the above"
        exit 1
    fi

    local exec_linia polecenie exec_znakow
    exec_linia="$(awk '/^\[/ { w = $0 == "[Desktop Entry]" } w && sub(/^Exec=/, "")' "$wpis")"
    echo "Exec=$exec_linia"
    polecenie="$(argumenty_exec "$exec_linia")" || exit 1
    [ "$polecenie" = "$folder/uruchom-z-menu" ] ||
        { echo "FAIL: $nazwa: Exec reads as '$polecenie', not '$folder/uruchom-z-menu'"; exit 1; }
    rm -f "$praca/wyjscie/gdzie"
    (cd "$dom" && jako_gracz "${srodowisko[@]}" "$polecenie") ||
        { echo "FAIL: $nazwa: the entry's command failed"; exit 1; }
    [ "$(cat "$praca/wyjscie/gdzie" 2>/dev/null)" = "$dane/zelvon" ] ||
        { echo "FAIL: $nazwa: from the menu the game ran in '$(cat "$praca/wyjscie/gdzie" 2>/dev/null)', not $dane/zelvon"; exit 1; }
    rm -f "$praca/wyjscie/gdzie"
    # The entry's second action: the same launcher, the game with its colour marks.
    grep -qx 'Actions=znaki;' "$wpis" || { echo "FAIL: $nazwa: no colour marks' action"; exit 1; }
    exec_znakow="$(awk '/^\[/ { w = $0 == "[Desktop Action znaki]" } w && sub(/^Exec=/, "")' "$wpis")"
    echo "the action's Exec=$exec_znakow"
    local -a slowa
    mapfile -t slowa < <(argumenty_exec "$exec_znakow") || exit 1
    if [ "${#slowa[@]}" -ne 2 ] || [ "${slowa[0]}" != "$folder/uruchom-z-menu" ] ||
        [ "${slowa[1]}" != --znaki ]; then
        echo "FAIL: $nazwa: the action's Exec reads as '${slowa[*]}'"
        exit 1
    fi
    (cd "$dom" && jako_gracz "${srodowisko[@]}" "${slowa[@]}") ||
        { echo "FAIL: $nazwa: the action's command failed"; exit 1; }
    [ "$(cat "$praca/wyjscie/gdzie" 2>/dev/null)" = "$dane/zelvon
--znaki" ] || { echo "FAIL: $nazwa: the action started '$(cat "$praca/wyjscie/gdzie" 2>/dev/null)'"; exit 1; }
    rm -f "$praca/wyjscie/gdzie"
    echo "wyniki" >"$dane/zelvon/wyniki.dat"
    [ "${#gracz[@]}" -eq 0 ] || chown -R 65534:65534 "$pias" "$praca/wyjscie"

    (cd "$dom" && jako_gracz "${srodowisko[@]}" "$folder/add-to-menu.sh" --remove) ||
        { echo "FAIL: $nazwa: add-to-menu.sh --remove failed"; exit 1; }
    # The records and the directories that hold them are the player's now.
    bez_rekordow() {
        local typ sciezka
        while read -r typ sciezka; do
            case "$dane/zelvon/" in "$pias/${sciezka#./}/"*) continue ;; esac
            case "$pias/${sciezka#./}" in "$dane/zelvon/"*) continue ;; esac
            printf '%s %s\n' "$typ" "$sciezka"
        done
    }
    stan | bez_rekordow >"$praca/po-usunieciu"
    bez_rekordow <"$praca/przed" >"$praca/przed-bez"
    if ! diff "$praca/przed-bez" "$praca/po-usunieciu"; then
        echo "FAIL: $nazwa: --remove did not leave the tree as it was (< before, > after)"
        exit 1
    fi
    [ "$(cat "$dane/zelvon/wyniki.dat")" = wyniki ] ||
        { echo "FAIL: $nazwa: --remove took the records"; exit 1; }
    echo "added, started in $dane/zelvon, removed; the records stay"
}

nic() { :; }
inny_program() {
    mkdir -p "$pias/xdg/applications"
    echo "[Desktop Entry]" >"$pias/xdg/applications/inny.desktop"
}
przypadek nowy_dom "" nic
przypadek xdg_data_home "$pias/xdg" inny_program
