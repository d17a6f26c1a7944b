#!/usr/bin/env bash
# The notices of the third-party code in a static build of the game, made from the linker's map of
# its link: the archives and objects the linker took, each traced to the Debian package it came
# from, and that package's copyright notices and licences.
#   tools/licencje/notki.sh MAP BUILD_DIR PREFIX GAME NOTICES [COPYRIGHT_IN COPYRIGHT]
# MAP is the map of the link (ld -Map), BUILD_DIR the directory it ran in, whose own objects are
# the game's; PREFIX the static SFML and FreeType (tools/zaleznosci.sh), whose share/licencje
# tells the source package of each archive and the files each object was compiled from. Anything
# else the link took must belong to an installed Debian package (dpkg -S). Writes NOTICES, the
# player's text: for SFML and FreeType the parts of their debian/copyright that cover the files
# compiled into what was linked, for the others their copyright file whole. With COPYRIGHT_IN (a
# machine-readable Debian copyright file: the game's own), writes COPYRIGHT: that file with the
# same notices as Files and License paragraphs, for a Debian package of the game.
# GAME is the game's name in the texts (zelvon.exe; /usr/games/zelvon). NOTICES ending in .txt
# for Windows (GAME ending in .exe) is written in CR LF. Fails on anything it cannot trace.
set -euo pipefail

[ $# -eq 5 ] || [ $# -eq 7 ] || {
    echo "usage: notki.sh MAP BUILD_DIR PREFIX GAME NOTICES [COPYRIGHT_IN COPYRIGHT]" >&2
    exit 2
}
mapa="$1"
budowa="$(cd "$2" && pwd -P)"
prefiks="$(cd "$3" && pwd -P)"
gra="$4"
notki="$5"
copyright_we="${6:-}"
copyright="${7:-}"
tu="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
licencje="$prefiks/share/licencje"

blad() {
    echo "notki.sh: $*" >&2
    exit 1
}

praca="$(mktemp -d)"
trap 'rm -rf "$praca"' EXIT

# --- What the link took ---------------------------------------------------------------------------
# "path<TAB>member" for every archive member the linker pulled in and "path<TAB>" for every object
# it loaded whole; shared libraries and the linker's own inputs are not copied into the game.
awk '
    /^Archive member included to satisfy reference by file/ { czlony = 1; next }
    /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { czlony = 0 }
    czlony && /^[^ \t]/ {
        i = index($0, ".a(")
        if (i == 0) next
        reszta = substr($0, i + 3)
        print substr($0, 1, i + 1) "\t" substr(reszta, 1, index(reszta, ")") - 1)
    }
    /^LOAD / {
        p = substr($0, 6)
        if (p ~ /\.(o|obj)$/) print p "\t"
    }' "$mapa" | LC_ALL=C sort -u >"$praca/wejscia"
[ -s "$praca/wejscia" ] || blad "$mapa names nothing the link took"

# The path as dpkg knows it: ".." taken out as written, else every link resolved, with or without
# the /usr that merged /usr adds. dpkg is asked of them all at once, for every path the link took
# from outside the build and the prefix (dpkg-query reads its whole file list for each call).
kandydaci() {
    local kandydat
    for kandydat in "$(realpath -s -m "$1")" "$(realpath -m "$1")"; do
        echo "$kandydat"
        echo "${kandydat#/usr}"
    done
}
mapfile -t kandydaci_systemu < <(cut -f1 "$praca/wejscia" | LC_ALL=C sort -u | while read -r sciezka; do
    [[ "$sciezka" == /* ]] && bezwzgledna="$sciezka" || bezwzgledna="$budowa/$sciezka"
    case "$(realpath -m "$bezwzgledna")" in "$prefiks"/* | "$budowa"/*) ;; *) kandydaci "$sciezka" ;; esac
done | LC_ALL=C sort -u)
: >"$praca/wlasciciele"
if [ ${#kandydaci_systemu[@]} -gt 0 ]; then
    dpkg-query -S "${kandydaci_systemu[@]}" >"$praca/wlasciciele" 2>/dev/null || true
fi
pakiet_pliku() {
    local p
    while IFS= read -r p; do
        if awk -F': ' -v p="$p" '$2 == p { print $1; f = 1; exit } END { exit !f }' "$praca/wlasciciele"; then
            return
        fi
    done < <(kandydaci "$1")
    return 1
}

declare -A pakiety      # a path's package, asked of dpkg once
declare -A rozwiazane   # a path with every link resolved, and with ".." only taken out
declare -A uproszczone  # (each path names many members: resolved once)
: >"$praca/zrodlowe"   # source package, version, archive, member, files
: >"$praca/systemowe"  # binary package, path, member
while IFS=$'\t' read -r sciezka czlon; do
    if [ -z "${rozwiazane[$sciezka]:-}" ]; then
        case "$sciezka" in
            /*) rozwiazane[$sciezka]="$(realpath -m "$sciezka")" ;;
            *) rozwiazane[$sciezka]="$(realpath -m "$budowa/$sciezka")" ;;
        esac
    fi
    bezwzgledna="${rozwiazane[$sciezka]}"
    if [[ "$bezwzgledna" == "$prefiks"/* ]]; then
        archiwum="$(basename "$bezwzgledna")"
        zapis="$licencje/archiwa/$archiwum"
        [ -f "$zapis" ] || blad "the link took $archiwum, of which $licencje/archiwa has no record"
        read -r zrodlo wersja <"$zapis"
        pliki="$(awk -F'\t' -v c="$czlon" 'NR > 1 && $1 == c { print $2; f = 1 } END { exit !f }' \
            "$zapis")" || blad "the link took $czlon of $archiwum, which its record does not list"
        [ -n "$pliki" ] || blad "$czlon of $archiwum has no source files recorded"
        printf '%s\t%s\t%s\t%s\t%s\n' "$zrodlo" "$wersja" "$archiwum" "$czlon" "$pliki" \
            >>"$praca/zrodlowe"
    elif [[ "$bezwzgledna" == "$budowa"/* ]]; then
        continue
    else
        if [ -z "${pakiety[$sciezka]:-}" ]; then
            pakiety[$sciezka]="$(pakiet_pliku "$sciezka")" ||
                blad "the link took $bezwzgledna, which belongs to no installed Debian package"
        fi
        pakiet="${pakiety[$sciezka]}"
        [ -n "${uproszczone[$sciezka]:-}" ] || uproszczone[$sciezka]="$(realpath -s -m "$sciezka")"
        printf '%s\t%s\t%s\n' "$pakiet" "${uproszczone[$sciezka]}" "$czlon" >>"$praca/systemowe"
    fi
done <"$praca/wejscia"

# "archive: member, member, ..." a line, wrapped.
spis() {
    awk -F'\t' -v a="$1" -v c="$2" '
        { klucz = $a; if (!(klucz in czlony)) kolejnosc[++n] = klucz
          if ($c != "") czlony[klucz] = czlony[klucz] (czlony[klucz] == "" ? "" : ", ") $c
          else if (!(klucz in czlony)) czlony[klucz] = "" }
        END { for (i = 1; i <= n; i++) print kolejnosc[i] (czlony[kolejnosc[i]] == "" ? "" : ": " czlony[kolejnosc[i]]) }' |
        while IFS= read -r linia; do zawin "  " "    " <<<"$linia"; done
}

# Text wrapped at 80 columns, the first line after $1, the others after $2.
zawin() {
    fold -s -w $((80 - ${#2})) | sed -e 's/ *$//' -e "1s/^/$1/" -e "2,\$s/^/$2/"
}

# --- The groups -----------------------------------------------------------------------------------
# One a source package of the prefix; one a copyright file among the system's packages, those whose
# files are the same sharing one.
cut -f1 "$praca/zrodlowe" | LC_ALL=C sort -u >"$praca/lista_zrodlowych"
: >"$praca/lista_systemowych"  # copyright's sha256, then the packages
if [ -s "$praca/systemowe" ]; then
    cut -f1 "$praca/systemowe" | LC_ALL=C sort -u | while read -r pakiet; do
        plik="/usr/share/doc/${pakiet%%:*}/copyright"
        [ -f "$plik" ] || blad "package $pakiet has no $plik"
        printf '%s\t%s\n' "$(sha256sum <"$plik" | cut -d' ' -f1)" "$pakiet"
    done | awk -F'\t' '{ if (!($1 in p)) k[++n] = $1; p[$1] = p[$1] " " $2 }
                     END { for (i = 1; i <= n; i++) print k[i] p[k[i]] }' |
        LC_ALL=C sort -k2 >"$praca/lista_systemowych"
fi

pole_naglowka() {  # a field of a DEP-5 file's header paragraph
    awk -v p="$2" 'BEGIN { IGNORECASE = 1 } /^[ \t]*$/ { exit }
        tolower(substr($0, 1, length(p) + 1)) == tolower(p) ":" { sub(/^[^:]*:[ \t]*/, ""); print; exit }' "$1"
}

# --- The player's text ----------------------------------------------------------------------------
numer=0
{
    tytul="Third-party code in $gra"
    echo "$tytul"
    echo "${tytul//?/=}"
    echo
    echo "$gra has code of the projects below built into it. This list was made when it was"
    echo "linked, from the linker's own report of the archives and objects it took; for each, the"
    echo "copyright notices and licences come from Debian's copyright file of the package the code"
    echo "came from."
    echo
    while read -r zrodlo; do
        numer=$((numer + 1))
        wersja="$(awk -F'\t' -v z="$zrodlo" '$1 == z { print $2; exit }' "$praca/zrodlowe")"
        echo "$(pole_naglowka "$licencje/$zrodlo.copyright" Upstream-Name): Debian's source package $zrodlo $wersja" |
            zawin "$numer. " "   "
    done <"$praca/lista_zrodlowych"
    while read -r _ pakiety; do
        numer=$((numer + 1))
        opis=""
        for pakiet in $pakiety; do
            opis+="${opis:+, }${pakiet%%:*} $(dpkg-query -W -f='${Version}' "$pakiet")"
        done
        [[ "$pakiety" == *" "* ]] && liczba="packages" || liczba="package"
        echo "$(dpkg-query -W -f='${source:Package}' "${pakiety%% *}"): Debian's $liczba $opis" |
            zawin "$numer. " "   "
    done <"$praca/lista_systemowych"

    numer=0
    while read -r zrodlo; do
        numer=$((numer + 1))
        echo
        echo
        echo "================================================================================"
        echo "$numer. $(pole_naglowka "$licencje/$zrodlo.copyright" Upstream-Name)"
        echo "================================================================================"
        echo
        echo "Linked in, from Debian's source package $zrodlo $(awk -F'\t' -v z="$zrodlo" '$1 == z { print $2; exit }' "$praca/zrodlowe"):"
        awk -F'\t' -v z="$zrodlo" '$1 == z' "$praca/zrodlowe" | spis 3 4
        echo
        echo "The parts of the package's debian/copyright that cover the files these were"
        echo "compiled from:"
        echo
        awk -F'\t' -v z="$zrodlo" '$1 == z { print $5 }' "$praca/zrodlowe" | tr ' ' '\n' |
            LC_ALL=C sort -u >"$praca/pliki-$zrodlo"
        awk -f "$tu/dep5.awk" -v PLIKI="$praca/pliki-$zrodlo" -v TRYB=tekst \
            "$licencje/$zrodlo.copyright" | sed '${/^$/d}'
    done <"$praca/lista_zrodlowych"
    while read -r _ pakiety; do
        numer=$((numer + 1))
        echo
        echo
        echo "================================================================================"
        echo "$numer. $(dpkg-query -W -f='${source:Package}' "${pakiety%% *}")"
        echo "================================================================================"
        echo
        for pakiet in $pakiety; do
            echo "Linked in, from Debian's package ${pakiet%%:*} $(dpkg-query -W -f='${Version}' "$pakiet"):" |
                zawin "" ""
            awk -F'\t' -v p="$pakiet" '$1 == p' "$praca/systemowe" | spis 2 3
        done
        pierwszy="${pakiety%% *}"
        echo
        echo "The package's copyright file, /usr/share/doc/${pierwszy%%:*}/copyright:"
        echo
        sed -e 's/[ \t]*$//' "/usr/share/doc/${pierwszy%%:*}/copyright" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
    done <"$praca/lista_systemowych"
} >"$praca/notki"
if [[ "$gra" == *.exe ]]; then
    sed 's/$/\r/' "$praca/notki" >"$notki.tmp"
else
    cp "$praca/notki" "$notki.tmp"
fi
mv "$notki.tmp" "$notki"

[ -n "$copyright_we" ] || exit 0

# --- The Debian package's copyright file ----------------------------------------------------------
# The game's own file, the third-party Files paragraphs after its own, their License paragraphs
# after its own.
awk -f "$tu/dep5.awk" -v TRYB=zajete "$copyright_we" >"$praca/zajete"
: >"$praca/licencje"
: >"$praca/pliki"
while read -r zrodlo; do
    wersja="$(awk -F'\t' -v z="$zrodlo" '$1 == z { print $2; exit }' "$praca/zrodlowe")"
    komentarz="Linked into $gra from Debian's source package $zrodlo $wersja: $(
        awk -F'\t' -v z="$zrodlo" '$1 == z' "$praca/zrodlowe" | spis 3 4 | sed 's/^ *//' |
            tr '\n' ' ' | sed 's/ $//')."
    awk -f "$tu/dep5.awk" -v PLIKI="$praca/pliki-$zrodlo" -v TRYB=dep5 -v PAKIET="$zrodlo" \
        -v ZAJETE="$praca/zajete" -v LICENCJE="$praca/licencje" \
        -v KOMENTARZ="$(zawin "" " " <<<"$komentarz")" \
        "$licencje/$zrodlo.copyright" >>"$praca/pliki"
done <"$praca/lista_zrodlowych"
while read -r _ pakiety; do
    pierwszy="${pakiety%% *}"
    {
        echo "Files:"
        for pakiet in $pakiety; do
            echo " debian-package:${pakiet%%:*}/*"
        done
        echo "Copyright: as the text of this paragraph's licence states it"
        echo "License: other"
        sed -e 's/[ \t]*$//' -e 's/^$/./' -e 's/^/ /' "/usr/share/doc/${pierwszy%%:*}/copyright" |
            sed -e :a -e '/^\( \.\n*\)*$/{$d;N;ba' -e '}'
        {
            echo "The text of this paragraph's licence is the whole copyright file of the"
            echo "packages above. Linked into $gra from them:"
            for pakiet in $pakiety; do
                echo "${pakiet%%:*} $(dpkg-query -W -f='${Version}' "$pakiet"):"
                awk -F'\t' -v p="$pakiet" '$1 == p' "$praca/systemowe" | spis 2 3
            done
        } | sed -e '1s/^/Comment: /' -e '2,$s/^/ /'
        echo
    } >>"$praca/pliki"
done <"$praca/lista_systemowych"
awk -v PLIKI="$praca/pliki" -v LICENCJE="$praca/licencje" '
    function dolacz(plik,   l) { while ((getline l < plik) > 0) print l; close(plik) }
    /^[ \t]*$/ { pusta = 1; print; next }
    pusta && /^License:/ && !wstawione { dolacz(PLIKI); wstawione = 1 }
    { pusta = 0; print }
    END { if (!wstawione) { print ""; dolacz(PLIKI) } print ""; dolacz(LICENCJE) }' \
    "$copyright_we" | cat -s | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$copyright.tmp"
mv "$copyright.tmp" "$copyright"
