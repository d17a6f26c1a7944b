#!/usr/bin/env bash
# The portable game's folder the way a player gets it, on a system with no package of ours and no
# SFML: the game played from its folder, and added to the player's own menu by the folder's
# script, started from that entry and taken off the menu again.
#   sprawdz_folder.sh TARBALL OKNO_GRY
#   ZELVON_ETAPY="folder"  ./zelvon started in the folder keeps its records there
#   ZELVON_ETAPY="menu"    add-to-menu.sh under a throwaway home, its entry played, --remove
# Runs as root in a throwaway root (it adds a user); the menu script runs as that user.
set -euo pipefail

tarball="$1"
okno_gry="$2"
etapy=" ${ZELVON_ETAPY:-folder menu} "
etap() { [[ "$etapy" == *" $1 "* ]]; }
poczatek=$SECONDS

[ "$(id -u)" -eq 0 ] || { echo "FAIL: runs as root, in a throwaway root"; exit 1; }
for narzedzie in tar Xvfb ldd ldconfig setpriv useradd; do
    command -v "$narzedzie" >/dev/null 2>&1 || { echo "FAIL: $narzedzie not found"; exit 1; }
done

# Root's and not the player's to write: what the player's side writes is looked for elsewhere.
praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-folder-XXXXXX")"
chmod 755 "$praca"
# shellcheck source=tests/paczka/gra_na_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/gra_na_xvfb.sh"
dom=/home/gracz
sprzatanie() {
    local kod=$?
    set +e
    [ -n "$gra_pid" ] && kill -TERM "$gra_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    rm -rf "$praca" "$dom"
    exit "$kod"
}
trap sprzatanie EXIT

# The folder brings its own SFML: none of ours may be what it finds.
if dpkg-query -W -f='${Status}' zelvon 2>/dev/null | grep -q "install ok installed"; then
    echo "FAIL: a zelvon package is installed"
    exit 1
fi
if ldconfig -p | grep -q 'libsfml'; then
    echo "FAIL: the system has SFML: $(ldconfig -p | grep libsfml | tr '\n' ' ')"
    exit 1
fi

# Unpacked where the path has a space in it, as a player's "Moje gry" has.
mkdir "$praca/Moje gry"
tar -xzf "$tarball" -C "$praca/Moje gry" --no-same-owner
mapfile -t wierzch < <(ls -A "$praca/Moje gry")
if [ "${#wierzch[@]}" -ne 1 ] || [ ! -d "$praca/Moje gry/${wierzch[0]}" ]; then
    echo "FAIL: the tarball holds not one folder but: ${wierzch[*]}"
    exit 1
fi
folder="$praca/Moje gry/${wierzch[0]}"
[ -x "$folder/zelvon" ] || { echo "FAIL: no ./zelvon in ${wierzch[0]}"; exit 1; }
# What the dynamic loader cannot find here, named at once rather than by a game that cannot start.
brakujace="$(ldd "$folder/zelvon" | grep 'not found' || true)"
if [ -n "$brakujace" ]; then
    echo "FAIL: the system lacks what the game needs:"
    echo "$brakujace"
    exit 1
fi

uruchom_xvfb

if etap folder; then
    echo "== ./zelvon in its folder"
    mkdir -p "$dom"
    echo "$rekordy_przed" >"$folder/wyniki.dat"
    zagraj "$folder" "" env HOME="$dom" ./zelvon
    sprawdz_rekordy "$folder/wyniki.dat" "started in its folder"
    if [ -e "$dom/wyniki.dat" ] || [ -e "$dom/.local/share/zelvon" ]; then
        echo "FAIL: started in its folder, the game wrote its records into the home"
        exit 1
    fi
    echo "the game closed with exit code 0 and updated wyniki.dat in its folder"
    rm -rf "$dom"
fi

etap menu || { echo "folder test done in $((SECONDS - poczatek)) s"; exit 0; }

# The desktop entry's Exec= as a desktop turns it into a command (the desktop entry rules): the
# string's escapes, then words split at blanks outside double quotes, inside which \ escapes
# " ` $ and \ only; %f %F %u %U stand for no files, %% is %. Sets polecenie.
polecenie_wpisu() {
    local wartosc="$1" tekst="" slowo="" c i w_cudzyslowie=0 jest=0
    for ((i = 0; i < ${#wartosc}; i++)); do
        c="${wartosc:i:1}"
        if [ "$c" = "\\" ] && [ $((i + 1)) -lt ${#wartosc} ]; then
            i=$((i + 1))
            case "${wartosc:i:1}" in
                s) c=' ' ;;
                n) c=$'\n' ;;
                t) c=$'\t' ;;
                r) c=$'\r' ;;
                "\\") c="\\" ;;
                *) c="\\${wartosc:i:1}" ;;
            esac
        fi
        tekst+="$c"
    done
    polecenie=()
    for ((i = 0; i <= ${#tekst}; i++)); do
        c="${tekst:i:1}"
        if [ "$w_cudzyslowie" -eq 1 ]; then
            if [ "$c" = '"' ]; then
                w_cudzyslowie=0
            elif [ "$c" = "\\" ] && [[ "${tekst:i+1:1}" == [\"\`\$\\] ]]; then
                i=$((i + 1))
                slowo+="${tekst:i:1}"
            elif [ -z "$c" ]; then
                echo "FAIL: Exec=$wartosc leaves a quote open"
                exit 1
            else
                slowo+="$c"
            fi
        elif [ "$c" = '"' ]; then
            w_cudzyslowie=1
            jest=1
        elif [ -z "$c" ] || [ "$c" = ' ' ] || [ "$c" = $'\t' ]; then
            if [ "$jest" -eq 1 ]; then
                if [[ "$slowo" == %[fFuU] ]]; then
                    :
                elif [[ "${slowo//%%/}" == *%* ]]; then
                    echo "FAIL: Exec=$wartosc has a field code the test cannot expand"
                    exit 1
                else
                    polecenie+=("${slowo//%%/%}")
                fi
            fi
            slowo=""
            jest=0
        else
            slowo+="$c"
            jest=1
        fi
    done
    [ "${#polecenie[@]}" -gt 0 ] || { echo "FAIL: Exec=$wartosc names no program"; exit 1; }
}

# The home's tree: every entry with its type and mode, files with size and time, directories
# without their time (adding a file and taking it away again changes it). The graphics stack
# may keep caches in the home; the game's records are the one thing of ours that stays.
spis_domu() {
    find "$dom" -mindepth 1 \( -path "$dom/.cache" -o -path "$1/zelvon" \) -prune -o \
        \( -type d -printf 'd %m %P\n' \) -o -printf '%y %m %s %T@ %P\n' | sort
}
wartosc_wpisu() {
    sed -n "s/^$1=//p" "$2" | head -n1
}

useradd -M -d "$dom" -s /bin/sh gracz
uid="$(id -u gracz)"
gid="$(id -g gracz)"

# Run the way the player's session runs it: the player's user, home and display, XDG_DATA_HOME
# set or not. Once unset, once set to a place of the player's choosing.
for xdg in "" "$dom/dane"; do
    dane="${xdg:-$dom/.local/share}"
    echo "== add-to-menu.sh with XDG_DATA_HOME ${xdg:-unset}"
    jako_gracz=(setpriv "--reuid=$uid" "--regid=$gid" --clear-groups env -i HOME="$dom"
                PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" ${xdg:+"XDG_DATA_HOME=$xdg"})
    # A lived-in home: another program's menu entry and icon are there already.
    rm -rf "$dom"
    mkdir -p "$dane/applications" "$dane/icons/hicolor/48x48/apps"
    printf '[Desktop Entry]\nType=Application\nName=Inny\nExec=inny\nIcon=inny\n' \
        >"$dane/applications/inny.desktop"
    printf 'ikona innego programu\n' >"$dane/icons/hicolor/48x48/apps/inny.png"
    if [ -n "$xdg" ]; then
        # Records from before; without XDG_DATA_HOME the game's directory is missing and the
        # entry makes it.
        mkdir -p "$dane/zelvon"
        echo "$rekordy_przed" >"$dane/zelvon/wyniki.dat"
    fi
    chown -R "$uid:$gid" "$dom"
    przed="$(spis_domu "$dane")"

    (cd "$dom" && "${jako_gracz[@]}" "$folder/add-to-menu.sh") >"$praca/menu.log" 2>&1 ||
        { echo "FAIL: add-to-menu.sh failed:"; cat "$praca/menu.log"; exit 1; }
    dodane="$(comm -13 <(echo "$przed") <(spis_domu "$dane") | awk '$1 != "d" { print $NF }')"
    echo "added:"
    awk '{ print "  " $0 }' <<<"$dodane"
    wzgledne="${dane#"$dom"/}"
    if grep -Ev "^$wzgledne/(applications|icons)/" <<<"$dodane" | grep -q .; then
        echo "FAIL: add-to-menu.sh added files outside $dane/applications and icons"
        exit 1
    fi
    mapfile -t wpisy < <(grep -E "^$wzgledne/applications/[^/]+\.desktop$" <<<"$dodane" || true)
    [ "${#wpisy[@]}" -eq 1 ] || { echo "FAIL: not one menu entry added: ${wpisy[*]}"; exit 1; }
    wpis="$dom/${wpisy[0]}"
    ikona="$(wartosc_wpisu Icon "$wpis")"
    case "$ikona" in
        /*) [ -f "$ikona" ] || { echo "FAIL: the entry's icon $ikona is missing"; exit 1; } ;;
        *) grep -Eq "^$wzgledne/icons/hicolor/[^/]+/apps/$ikona\.(png|svg)$" <<<"$dodane" ||
            { echo "FAIL: Icon=$ikona is not an icon added to the hicolor theme"; exit 1; } ;;
    esac

    # Started as the desktop starts it: from the home, by the entry's command.
    polecenie_wpisu "$(wartosc_wpisu Exec "$wpis")"
    zagraj "$dom" "$(wartosc_wpisu StartupWMClass "$wpis")" "${jako_gracz[@]}" "${polecenie[@]}"
    if [ -n "$xdg" ]; then
        sprawdz_rekordy "$dane/zelvon/wyniki.dat" "started from the menu"
    else
        [ -d "$dane/zelvon" ] || { echo "FAIL: the entry did not make $dane/zelvon"; exit 1; }
    fi
    [ ! -e "$dom/wyniki.dat" ] ||
        { echo "FAIL: started from the menu, wyniki.dat is in the home"; exit 1; }
    echo "the game closed with exit code 0, its records in $dane/zelvon"

    (cd "$dom" && "${jako_gracz[@]}" "$folder/add-to-menu.sh" --remove) >"$praca/menu.log" 2>&1 ||
        { echo "FAIL: add-to-menu.sh --remove failed:"; cat "$praca/menu.log"; exit 1; }
    roznica="$(diff <(echo "$przed") <(spis_domu "$dane") || true)"
    if [ -n "$roznica" ]; then
        echo "FAIL: after --remove the home is not as it was (< before, > after):"
        echo "$roznica"
        exit 1
    fi
    # Nothing anywhere else: all the player can write outside the home is a file of the
    # player's own, in a directory anyone may write (elsewhere the script would have failed).
    poza="$(find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path "$dom" \
        -o -path /var/cache/apt/archives \) -prune -o -user "$uid" -print)"
    [ -z "$poza" ] ||
        { echo "FAIL: written outside the home:"; echo "$poza"; exit 1; }
    echo "--remove left the home as it was but for the records; nothing written outside it"
done
echo "menu test done in $((SECONDS - poczatek)) s"
