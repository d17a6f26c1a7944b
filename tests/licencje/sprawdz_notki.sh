#!/usr/bin/env bash
# What a player downloads carries the notices of everything linked into its game: for each
# archive member and object the linker's map says the link took, read here on its own, the
# notices file in the download must hold what the Debian copyright of its package says of it.
#   sprawdz_notki.sh MAP DOWNLOAD...
# MAP is the linker's map of the game's link, in the build directory the link ran in. A DOWNLOAD
# is the Windows zip or the portable tarball (THIRD-PARTY-NOTICES.txt in its folder) or the
# portable Debian package (/usr/share/doc/zelvon/copyright). Archives of the static SFML and
# FreeType are known by the record beside them (share/licencje, tools/zaleznosci.sh), whose
# files of each member are checked against the source package's debian/copyright by the format's
# own rule (the last Files paragraph matching a file governs it); anything else must belong to
# an installed Debian package, whose copyright file the notices must hold whole. Beside that,
# the notices each licence asks for by name, when what needs it is linked.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: sprawdz_notki.sh MAP DOWNLOAD..." >&2; exit 2; }
mapa="$(realpath "$1")"
shift
budowa="$(dirname "$mapa")"
[ -f "$mapa" ] || { echo "FAIL: no $mapa (the static build's link writes it)"; exit 1; }
praca="$(mktemp -d)"
trap 'rm -rf "$praca"' EXIT

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

# Lines as both sides are compared: no CR, no white space at the ends, no empty or " ." lines
# (a Debian copyright file indents a licence's text and writes its blank lines so).
normalne() {
    tr -d '\r' | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' | grep -v -x -e '' -e '\.' || true
}

# --- What the link took, from the map ----------------------------------------------------------
# In the section of archive members, each one starts a line: "archive(member)".
sed -n '/^Archive member included to satisfy reference by file/,/^Discarded input sections/p' \
    "$mapa" | grep -o '^[^[:space:]]*\.a([^)]*)' | LC_ALL=C sort -u >"$praca/czlony" || true
# Objects loaded whole.
sed -n 's/^LOAD \(.*\.o\(bj\)\?\)$/\1/p' "$mapa" | LC_ALL=C sort -u >"$praca/obiekty"
[ -s "$praca/czlony" ] || { echo "FAIL: the map lists no archive member"; exit 1; }

# Each third-party input as "kind<TAB>archive or object<TAB>where<TAB>member": kind "zrodlo" for
# the static dependencies (where: their record), "pakiet" for a Debian package's (where: it); the
# member last, as an object has none.
: >"$praca/obce"
# What each path is, worked out once for all its members: "zrodlo<TAB>archive<TAB>record",
# "pakiet<TAB>name<TAB>package", "gra" for the game's own, or "" for none of these.
declare -A rodzaje
# The paths dpkg may be asked of for each, ".." taken out as written and every link resolved, with
# and without the /usr that merged /usr adds.
kandydaci() {
    local k
    for k in "$(realpath -s -m "$1")" "$(realpath -m "$1")"; do
        echo "$k"
        echo "${k#/usr}"
    done
}
rodzaj() {
    local sciezka="$1" zapis k p pakiet=""
    zapis="$(dirname "$sciezka")/../share/licencje/archiwa/$(basename "$sciezka")"
    if [ -f "$zapis" ]; then
        rodzaje[$sciezka]="zrodlo"$'\t'"$(basename "$sciezka")"$'\t'"$(realpath "$zapis")"
        return
    fi
    if [[ "$(realpath -m "$sciezka")" == "$budowa"/* ]]; then
        rodzaje[$sciezka]=gra
        return
    fi
    while IFS= read -r p; do
        pakiet="$(awk -v p="$p" 'substr($0, index($0, ": ") + 2) == p' "$praca/wlasciciele" |
            sed -n "s|^\([^ ,]*\): $p\$|\1|p" | head -n 1)"
        [ -z "$pakiet" ] || break
    done < <(kandydaci "$sciezka")
    rodzaje[$sciezka]="${pakiet:+pakiet$'\t'$(basename "$sciezka")$'\t'$pakiet}"
}
# dpkg is asked once of all paths that are neither the game's nor a static dependency's (it reads
# its whole file list for each call): "package: path" lines, as dpkg-query -S gives them.
mapfile -t kandydaci_systemu < <(sed 's/(.*)$//' "$praca/czlony" | cat - "$praca/obiekty" |
    LC_ALL=C sort -u | while IFS= read -r sciezka; do
        [[ "$sciezka" == /* ]] || sciezka="$budowa/$sciezka"
        [ ! -f "$(dirname "$sciezka")/../share/licencje/archiwa/$(basename "$sciezka")" ] || continue
        [[ "$(realpath -m "$sciezka")" == "$budowa"/* ]] || kandydaci "$sciezka"
    done | LC_ALL=C sort -u)
: >"$praca/wlasciciele"
if [ ${#kandydaci_systemu[@]} -gt 0 ]; then
    dpkg-query -S "${kandydaci_systemu[@]}" >"$praca/wlasciciele" 2>/dev/null || true
fi
while IFS= read -r wejscie; do
    if [[ "$wejscie" == *")" ]]; then
        sciezka="${wejscie%%(*}"
        czlon="${wejscie#*(}"
        czlon="${czlon%)}"
    else
        sciezka="$wejscie"
        czlon=""
    fi
    [[ "$sciezka" == /* ]] || sciezka="$budowa/$sciezka"
    [ -n "${rodzaje[$sciezka]+znany}" ] || rodzaj "$sciezka"
    case "${rodzaje[$sciezka]}" in
        gra) ;;
        "") blad "the link took $wejscie, which is neither the game's, nor a static dependency's, nor a Debian package's" ;;
        *) printf '%s\t%s\n' "${rodzaje[$sciezka]}" "$czlon" >>"$praca/obce" ;;
    esac
done < <(cat "$praca/czlony" "$praca/obiekty")

# --- What the notices must hold for each ---------------------------------------------------------
# Debian's rule for a machine-readable copyright file: of the Files paragraphs whose patterns
# match a file, the last one governs it. For the files of one source package's linked members,
# prints each governing paragraph's Copyright lines and the text of each licence it names (its
# own, or the stand-alone paragraph's): the lines its notice is made of. The patterns are taken
# as bash patterns, where * and ? mean what the format means and [ is made plain.
wymagane_zrodla() {  # COPYRIGHT FILES_FILE
    local copyright="$1" plik i n wzor nazwa p
    rm -rf "$praca/par"
    mkdir -p "$praca/par"
    awk -v d="$praca/par" 'BEGIN { n = 1 } /^[[:space:]]*$/ { if (m) n++; m = 0; next }
        { m = 1; print > (d "/" n) }' "$copyright"
    n="$(find "$praca/par" -type f | wc -l)"
    local numery=() wzorce=()
    local pliki_par=()
    for ((i = 1; i <= n; i++)); do pliki_par+=("$praca/par/$i"); done
    # Each paragraph's Files field, its name taken off, a line "number<TAB>line" (pole, for all).
    while IFS=$'\t' read -r i linia; do
        read -r -a wiersz <<<"$linia"
        for wzor in "${wiersz[@]}"; do
            numery+=("$i")
            wzorce+=("${wzor//[/\\[}")
        done
    done < <(awk 'FNR == 1 { i++; w = 0; l = 0 }
        tolower($0) ~ /^files:/ { w = 1 } /^[^[:space:]]/ && tolower($0) !~ /^files:/ { w = 0 }
        w { if (!l++) sub(/^[^:]*:/, ""); print i "\t" $0 }' "${pliki_par[@]}")
    # The stand-alone licence paragraphs, in the order the shell lists them, by their first line
    # as compared below: lower case, no white space at its end.
    local -A samodzielne=()
    while IFS=$'\t' read -r p naglowek; do
        samodzielne[$naglowek]+="$p"$'\n'
    done < <(LC_ALL=C awk 'FNR == 1 { if (f != "" && !pliki) print f "\t" n
            f = FILENAME; pliki = 0; n = tolower($0); sub(/[[:space:]]*$/, "", n) }
        tolower($0) ~ /^files:/ { pliki = 1 }
        END { if (f != "" && !pliki) print f "\t" n }' "$praca"/par/*)
    : >"$praca/rzadzace"
    while read -r plik; do
        for ((i = ${#wzorce[@]} - 1; i >= 0; i--)); do
            # shellcheck disable=SC2053  # the pattern is meant as a pattern
            if [[ "$plik" == ${wzorce[i]} ]]; then
                echo "${numery[i]}" >>"$praca/rzadzace"
                continue 2
            fi
        done
        blad "no Files paragraph of $copyright covers $plik"
    done <"$2"
    LC_ALL=C sort -un -o "$praca/rzadzace" "$praca/rzadzace"
    while read -r i; do
        pole "$praca/par/$i" Copyright
        licencja="$(pole "$praca/par/$i" License | sed '1s/^[^:]*:[[:space:]]*//')"
        if [[ "$licencja" == *$'\n'* ]]; then
            printf '%s\n' "${licencja#*$'\n'}"
            continue
        fi
        # "A and B", "A or B": each one's stand-alone paragraph.
        sed -e 's/ and /\n/g' -e 's/ or /\n/g' -e 's/, /\n/g' <<<"$licencja" | while read -r nazwa; do
            [ -n "$nazwa" ] || continue
            while IFS= read -r p; do
                [ -z "$p" ] || tail -n +2 "$p"
            done <<<"${samodzielne["license: $(LC_ALL=C tr '[:upper:]' '[:lower:]' <<<"$nazwa")"]:-}"
        done
    done <"$praca/rzadzace"
}
pole() {  # FILE FIELD -> the field's lines as they stand, its name included
    awk -v p="$2" 'tolower($0) ~ ("^" tolower(p) ":") { w = 1; print; next }
        /^[^[:space:]]/ { w = 0 } w' "$1"
}

# The notices named by what they are for: when the linked "archive(member)" or object (without its
# directory) matches the pattern, the notices must hold the text. FreeType's licence asks for
# its credit; the drivers of bitmap fonts, their decompressors and FreeType's hash table carry
# notices of their own; SFML's images come with stb_image; mingw-w64's runtime is under the ZPL,
# its number conversions (gdtoa, which printf and strtod use) under Lucent's notice; GCC's
# runtime under its exception; the C library's start-up files under glibc's licence.
cat >"$praca/nazwane" <<'KONIEC'
^libfreetype\.a\(	The FreeType Project LICENSE
^libfreetype\.a\(ftbase\.	Computing Research Labs, New Mexico State University
^libfreetype\.a\((bdf|pcf)\.	Francesco Zappa Nardelli
^libfreetype\.a\(pcf\.	The Open Group
^libfreetype\.a\(ftgzip\.	Jean-loup Gailly and Mark Adler
^libfreetype\.a\(ftlzw\.	Albert Chin-A-Young
^libsfml-[a-z]+-s\.a\(	Laurent Gomila
^libsfml-graphics-s\.a\(ImageLoader\.	Sean Barrett
^(libmingw32|libmingwex|libmsvcrt)\.a\(|^crt2\.o$	License: ZPL-2.1
^libmingwex\.a\(.*-(dmisc|dtoa|g__fmt|g_dfmt|g_ffmt|g_xfmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|smisc|strtod|strtodg|strtodnrp|strtof|strtopx|sum|ulp)\.o\)	Lucent Technologies
^lib(stdc\+\+|gcc|gcc_eh)\.a\(|^crtbegin	GCC RUNTIME LIBRARY EXCEPTION
^libc_nonshared\.a\(|^S?crt1\.o$	This is the Debian prepackaged version of the GNU C Library
KONIEC

: >"$praca/wymagane"
# The static dependencies: one source package's linked members together.
awk -F'\t' '$1 == "zrodlo" { print $3 }' "$praca/obce" | LC_ALL=C sort -u >"$praca/zapisy"
declare -A copyrighty  # a record's source package's copyright
while read -r zapis; do
    copyrighty[$zapis]="$(dirname "$(dirname "$zapis")")/$(head -n 1 "$zapis" | cut -d' ' -f1).copyright"
done <"$praca/zapisy"
for copyright in $(printf '%s\n' "${copyrighty[@]}" | LC_ALL=C sort -u); do
    # The members of this package's archives, and for each the files its record lists, a line
    # each; "-<TAB>archive<TAB>member" for a member whose record lists none.
    while IFS=$'\t' read -r _ archiwum zapis czlon; do
        [ "${copyrighty[$zapis]}" = "$copyright" ] || continue
        printf '%s\t%s\t%s\n' "$zapis" "$archiwum" "$czlon"
    done < <(awk -F'\t' '$1 == "zrodlo"' "$praca/obce") >"$praca/czlony_pakietu"
    mapfile -t zapisy_pakietu < <(cut -f1 "$praca/czlony_pakietu" | LC_ALL=C sort -u)
    awk -F'\t' 'FILENAME != ARGV[ARGC - 1] {
            if (FNR > 1) { pliki[FILENAME, $1] = pliki[FILENAME, $1] " " $2; if ($2 != "") ma[FILENAME, $1] = 1 }
            next }
        { k = $1 SUBSEP $3
          if (!(k in ma)) { print "-\t" $2 "\t" $3; next }
          n = split(pliki[k], p, " "); for (i = 1; i <= n; i++) print p[i] }' \
        "${zapisy_pakietu[@]}" "$praca/czlony_pakietu" >"$praca/pliki"
    while IFS=$'\t' read -r _ archiwum czlon; do
        blad "$archiwum($czlon): its record lists no files it was compiled from"
    done < <(grep $'^-\t' "$praca/pliki")
    sed -i -e '/^$/d' -e $'/^-\t/d' "$praca/pliki"
    LC_ALL=C sort -u -o "$praca/pliki" "$praca/pliki"
    wymagane_zrodla "$copyright" "$praca/pliki" >>"$praca/wymagane"
done
# The system's packages: their copyright files whole.
awk -F'\t' '$1 == "pakiet" { print $3 }' "$praca/obce" | LC_ALL=C sort -u | while read -r pakiet; do
    cat "/usr/share/doc/${pakiet%%:*}/copyright"
done >>"$praca/wymagane"
normalne <"$praca/wymagane" | LC_ALL=C sort -u >"$praca/wymagane.n"

# What the link took without directories, for the notices named below.
sed 's|^.*/||' "$praca/czlony" "$praca/obiekty" >"$praca/nazwy_wejsc"

# --- Each download --------------------------------------------------------------------------------
for pobranie in "$@"; do
    echo "== $(basename "$pobranie")"
    rm -rf "$praca/rozpakowane"
    mkdir -p "$praca/rozpakowane"
    case "$pobranie" in
        *.zip | *.tar.gz)
            pobranie="$(realpath "$pobranie")"
            (cd "$praca/rozpakowane" && cmake -E tar xf "$pobranie")
            notki="$(find "$praca/rozpakowane" -mindepth 2 -maxdepth 2 -name THIRD-PARTY-NOTICES.txt)"
            ;;
        *.deb)
            dpkg-deb -x "$pobranie" "$praca/rozpakowane"
            notki="$praca/rozpakowane/usr/share/doc/zelvon/copyright"
            ;;
        *) blad "$pobranie is no download this test knows"; continue ;;
    esac
    if [ -z "$notki" ] || [ ! -s "$notki" ]; then
        blad "$(basename "$pobranie") carries no notices of the third-party code linked into its game"
        continue
    fi
    normalne <"$notki" | LC_ALL=C sort -u >"$praca/notki.n"
    brak="$(LC_ALL=C comm -23 "$praca/wymagane.n" "$praca/notki.n")"
    if [ -n "$brak" ]; then
        blad "$(basename "$pobranie")'s notices lack these lines of what is linked in:"
        head -n 20 <<<"$brak"
    fi
    # The list of what was linked: every archive and member by name.
    LC_ALL=C awk -F'\t' 'NR == FNR { tekst = tekst $0 "\n"; next }
        { n = split($4, nazwy, " "); nazwy[0] = $2
          for (i = 0; i <= n; i++) if (!index(tekst, nazwy[i])) print $2 "\t" nazwy[i] }' \
        "$notki" "$praca/obce" | LC_ALL=C sort -u >"$praca/nienazwane"
    while IFS=$'\t' read -r archiwum nazwy; do
        blad "$(basename "$pobranie")'s notices do not name what the link took of $archiwum: $nazwy"
    done < <(awk -F'\t' '{ n[$1] = n[$1] " " $2 } END { for (a in n) print a "\t" n[a] }' \
        "$praca/nienazwane" | LC_ALL=C sort)
    while IFS=$'\t' read -r wzor tekst; do
        if grep -Eq -- "$wzor" "$praca/nazwy_wejsc" &&
            ! grep -qF -- "$tekst" "$notki"; then
            blad "$(basename "$pobranie") links what matches $wzor, and its notices lack '$tekst'"
        fi
    done <"$praca/nazwane"
done

echo "linked from others: $(cut -f2 "$praca/obce" | LC_ALL=C sort -u | tr '\n' ' ')"
if [ "$bledy" -ne 0 ]; then
    echo "$bledy check(s) failed"
    exit 1
fi
echo "ok: the notices of everything linked in"
