#!/bin/sh
# Adds the portable game in this folder to the player's own desktop menu, or takes it out again.
#   ./add-to-menu.sh           a "Zelvon" menu entry and its icons, for this user alone
#   ./add-to-menu.sh --remove  removes exactly what the first added; the records stay
# Needs no root: it writes only under ${XDG_DATA_HOME:-~/.local/share}, in applications/ and the
# hicolor icon theme. The entry starts the game through the launcher beside it, which keeps the
# records in $XDG_DATA_HOME/zelvon (~/.local/share/zelvon), as the Debian package's entry does.
set -eu

id=example.zelvon.zelvon
rozmiary="48 64 128 256"
# The first line of every entry this script writes: --remove takes no entry without it.
znak="# Added to the menu by Zelvon's add-to-menu.sh."

blad() {
    printf 'add-to-menu.sh: %s\n' "$*" >&2
    exit 1
}

usun=0
case "${1:-}" in
    "") ;;
    --remove) usun=1 ;;
    *)
        echo "usage: ./add-to-menu.sh [--remove]" >&2
        exit 2
        ;;
esac

folder="$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P)"
# The XDG base directory rules ignore a relative or empty XDG_DATA_HOME.
dane="${XDG_DATA_HOME:-}"
case "$dane" in
    /*) ;;
    *)
        [ -n "${HOME:-}" ] || blad "HOME is not set"
        dane="$HOME/.local/share"
        ;;
esac
wpis="$dane/applications/$id.desktop"
ikona() {
    printf '%s\n' "$dane/icons/hicolor/${1}x$1/apps/zelvon.png"
}

if [ "$usun" -eq 1 ]; then
    if [ -f "$wpis" ]; then
        [ "$(head -n 1 "$wpis")" = "$znak" ] ||
            blad "$wpis was not added by this script; it is left alone"
        # The directories the entry says this script made, deepest first, go once empty.
        katalogi="$(sed -n 's/^# Made: //p' "$wpis")"
        rm -f "$wpis"
    else
        katalogi=""
    fi
    # Icons are removed only when they are this game's very files.
    for r in $rozmiary; do
        if [ -f "$(ikona "$r")" ] && cmp -s "$(ikona "$r")" "$folder/zelvon-$r.png"; then
            rm -f "$(ikona "$r")"
        fi
    done
    if [ -n "$katalogi" ]; then
        printf '%s\n' "$katalogi" | while IFS= read -r k; do
            rmdir -- "$k" 2>/dev/null || true
        done
    fi
    printf '%s\n' "Zelvon is no longer in the menu; its records stay in $dane/zelvon."
    exit 0
fi

if [ ! -x "$folder/zelvon" ] || [ ! -x "$folder/uruchom-z-menu" ] ||
    [ ! -f "$folder/zelvon.desktop.in" ]; then
    blad "run this script from the unpacked zelvon folder, beside the game"
fi
# A newline or another control character cannot be written in a desktop entry's value.
case "$folder$dane" in
    *[[:cntrl:]]*) blad "the folder's or the data directory's path holds a control character" ;;
esac

# Directories that do not exist yet, each noted in the entry so that --remove takes them away;
# adding again keeps what the first time made.
nowe=""
if [ -f "$wpis" ]; then
    [ "$(head -n 1 "$wpis")" = "$znak" ] ||
        blad "$wpis is there already and was not added by this script; it is left alone"
    nowe="$(sed -n 's/^# Made: //p' "$wpis")
"
fi
utworz() {
    k="$1"
    while [ ! -d "$k" ]; do
        nowe="$nowe$k
"
        k="$(dirname -- "$k")"
    done
    mkdir -p -- "$1"
}
utworz "$dane/applications"
for r in $rozmiary; do
    utworz "$(dirname -- "$(ikona "$r")")"
done
# Longest paths first: a directory comes before the one holding it.
nowe="$(printf '%s' "$nowe" | sed '/^$/d' | sort -u | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)"

for r in $rozmiary; do
    cp -- "$folder/zelvon-$r.png" "$(ikona "$r")"
done

# Exec takes the launcher's path as one argument in double quotes, inside which ", `, $ and \ are
# escaped with a backslash; % is doubled as a field code's escape; and, the value being a string,
# every backslash is then escaped once more.
exec_arg="$(printf '%s' "$folder/uruchom-z-menu" |
    sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')"
tymczasowy="$wpis.tmp"
{
    echo "$znak"
    if [ -n "$nowe" ]; then
        printf '%s\n' "$nowe" | sed 's/^/# Made: /'
    fi
    # The template's own comments go; each Exec gets the launcher in place of its first word and
    # keeps its arguments (the action's --znaki).
    EXEC="\"$exec_arg\"" awk '!wpis && /^#/ { next }
        /^\[/ { wpis = 1 }
        /^Exec=/ { sub(/^Exec=[^ ]*/, ""); print "Exec=" ENVIRON["EXEC"] $0; next }
        { print }' "$folder/zelvon.desktop.in"
} >"$tymczasowy"
mv -f -- "$tymczasowy" "$wpis"
printf '%s\n' "Zelvon is in the menu (Games). Its records from there go to $dane/zelvon." \
    "To take it out again: $folder/add-to-menu.sh --remove"
