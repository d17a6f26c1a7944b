#!/usr/bin/env bash
# The release's build information, after Debian's .buildinfo: what each release file was built
# from, written by the release and read back to check a build against it.
#   informacje.sh zapisz BUILDINFO DIR COMMIT VERSION EPOCH [--windows PREFIX] [--linux PREFIX]
#                        [--korzen ROOT]
#       writes BUILDINFO for the release files in DIR (zelvon[-_]*): the commit, the version, the
#       date the files' times are (SOURCE_DATE_EPOCH), and for each file its size and SHA-256,
#       the exact version of each Debian package its build used (those below and what they
#       depend on, as installed), and the versions of the source packages of what is linked in
#       (the static SFML and FreeType in the Windows or the Linux PREFIX of tools/zaleznosci.sh);
#       for the Debian 13 package, every package of the root it was built in (ROOT).
#   informacje.sh sprawdz BUILDINFO DIR|- [CURRENT_BUILDINFO]
#       compares the versions recorded with those of this build, CURRENT_BUILDINFO when given
#       (what a release just wrote: both ways, a package it used that is not recorded differs
#       too), else this machine's installed packages; and the files in DIR (none for -) with the
#       recorded sizes and sums. Says which differ; exits 0 only when all are the same, 1 when
#       any differs.
# The file is plain text in Debian's control-file form: "Field: value" lines, a field's further
# lines indented by one space, a paragraph for the release and one for each file.
set -euo pipefail

komunikat() {
    echo "informacje.sh: $*" >&2
}

# What the build of each kind of release file uses, by name; their dependencies are added from
# the packages installed. The Debian 13 package is built in its own root, whose list counts.
pakiety_pliku() {
    case "$1" in
        zelvon-*-win64.zip | zelvon-*-win64-setup.exe)
            echo g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis zip \
                g++ zlib1g-dev cmake ninja-build make dpkg-dev
            ;;
        zelvon-*-linux-x86_64.tar.gz | zelvon_*~deb14_*.deb)
            echo g++ binutils cmake ninja-build make libx11-dev libxrandr-dev libudev-dev libgl-dev \
                dpkg-dev file tar gzip
            ;;
        zelvon_*~deb13_*.deb) ;;
        zelvon_*.deb)
            echo g++ binutils cmake ninja-build pkg-config libsfml-dev libx11-dev zlib1g-dev \
                dpkg-dev file gzip
            ;;
        zelvon-*.tar.gz) echo git gzip ;;
        *) return 1 ;;
    esac
}
# The static dependencies' target a file is linked with, if any.
cel_pliku() {
    case "$1" in
        zelvon-*-win64.zip | zelvon-*-win64-setup.exe) echo windows ;;
        zelvon-*-linux-x86_64.tar.gz | zelvon_*~deb14_*.deb) echo linux ;;
    esac
}

# Installed packages and the packages they need, as "name (= version)" a line: Pre-Depends and
# Depends followed through the installed packages, an alternative or a virtual package taken by
# the first installed package that gives it. A package installed for more than one architecture
# (i386 beside amd64, say) counts once, as installed for this machine's own architecture (or for
# all), which is the one a build here uses.
domkniecie() {
    dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Architecture}\t${Version}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
        awk -F'\t' -v korzenie="$*" -v rodzima="$(dpkg --print-architecture)" '
            function nazwa(s) { sub(/^[ \t]+/, "", s); sub(/[ \t(:].*$/, "", s); return s }
            function daj(p) { if (p in wersja) return p; if (p in dostawca) return dostawca[p]; return "" }
            $1 ~ /^ii/ {
                r = ($3 == rodzima || $3 == "all") ? 2 : 1
                if (($2 in ranga) && ranga[$2] >= r) next
                ranga[$2] = r
                wersja[$2] = $4
                zalezy[$2] = $6
                n = split($5, d, /,/)
                for (i = 1; i <= n; i++) {
                    v = nazwa(d[i])
                    if (v != "" && !(v in dostawca)) dostawca[v] = $2
                }
            }
            END {
                k = split(korzenie, kolejka, / +/)
                for (i = 1; i <= k; i++) {
                    if (kolejka[i] == "") continue
                    if (daj(kolejka[i]) == "") { print "not installed: " kolejka[i] > "/dev/stderr"; blad = 1 }
                }
                if (blad) exit 1
                while (k > 0) {
                    p = daj(kolejka[k--])
                    if (p == "" || (p in widziany)) continue
                    widziany[p] = 1
                    print p " (= " wersja[p] ")"
                    n = split(zalezy[p], grupy, /,/)
                    for (i = 1; i <= n; i++) {
                        m = split(grupy[i], alternatywy, /\|/)
                        for (j = 1; j <= m; j++) {
                            q = daj(nazwa(alternatywy[j]))
                            if (q != "") { kolejka[++k] = q; break }
                        }
                    }
                }
            }' | LC_ALL=C sort
}

# A field's lines, indented, from stdin.
wcieta() {
    sed 's/^/ /'
}

zapisz() {
    local wyjscie="$1" katalog="$2" commit="$3" wersja="$4" czas="$5"
    shift 5
    local korzen=""
    declare -A prefiksy=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --windows | --linux) prefiksy[${1#--}]="$2"; shift 2 ;;
            --korzen) korzen="$2"; shift 2 ;;
            *) komunikat "unknown option $1"; exit 2 ;;
        esac
    done
    local pliki=()
    mapfile -t pliki < <(cd "$katalog" && find . -maxdepth 1 -type f -name 'zelvon[-_]*' \
        ! -name '*.buildinfo' -printf '%f\n' | LC_ALL=C sort)
    [ ${#pliki[@]} -gt 0 ] || { komunikat "no release file in $katalog"; exit 1; }
    local plik cel prefiks
    {
        echo "Format: 1.0"
        echo "Source: zelvon"
        echo "Version: $wersja"
        echo "Commit: $commit"
        echo "Source-Date-Epoch: $czas"
        echo "Source-Date: $(date -u -d "@$czas" '+%Y-%m-%d %H:%M:%S UTC')"
        # shellcheck disable=SC1091  # the machine's own
        echo "Build-Distribution: $(. /etc/os-release && echo "$ID $VERSION_ID ($VERSION_CODENAME)")"
        echo "Build-Architecture: $(dpkg --print-architecture)"
        for plik in "${pliki[@]}"; do
            echo
            echo "File: $plik"
            echo "Size: $(stat -c %s "$katalog/$plik")"
            echo "Sha256: $(sha256sum <"$katalog/$plik" | cut -d' ' -f1)"
            cel="$(cel_pliku "$plik")"
            if [ -n "$cel" ]; then
                prefiks="${prefiksy[$cel]:-}/share/licencje/archiwa"
                [ -d "$prefiks" ] || { komunikat "$plik: no $prefiks"; exit 1; }
                echo "Source-Packages:"
                head -q -n 1 "$prefiks"/* | LC_ALL=C sort -u | wcieta
            fi
            if [[ "$plik" == zelvon_*~deb13_*.deb ]]; then
                [ -d "$korzen/var/lib/dpkg" ] || { komunikat "$plik: no Debian 13 root $korzen"; exit 1; }
                echo "Built-In-Root:"
                dpkg-query --admindir="$korzen/var/lib/dpkg" -W \
                    -f='${db:Status-Abbrev}\t${Package} (= ${Version})\n' |
                    awk -F'\t' '$1 ~ /^ii/ { print $2 }' | LC_ALL=C sort -u | wcieta
            else
                pakiety_pliku "$plik" >/dev/null || { komunikat "$plik is no release file"; exit 1; }
                echo "Built-With:"
                # shellcheck disable=SC2046  # one word a package
                domkniecie $(pakiety_pliku "$plik") | wcieta
            fi
        done
    } >"$wyjscie.tmp"
    mv "$wyjscie.tmp" "$wyjscie"
}

# The file's paragraphs as "file<TAB>field<TAB>value" a line, one for each of a field's lines (the
# release's paragraph under the file name "-").
rozbierz() {
    awk '
        /^[ \t]*$/ { plik = ""; pole = ""; next }
        /^[^ \t]/ {
            i = index($0, ":")
            pole = substr($0, 1, i - 1)
            w = substr($0, i + 1); sub(/^[ \t]+/, "", w)
            if (pole == "File") plik = w
            if (w != "") print (plik == "" ? "-" : plik) "\t" pole "\t" w
            next
        }
        { w = $0; sub(/^[ \t]+/, "", w); print (plik == "" ? "-" : plik) "\t" pole "\t" w }' "$1"
}

sprawdz() {
    local zapisane="$1" katalog="$2" obecne="${3:-}"
    local praca
    praca="$(mktemp -d)"
    # shellcheck disable=SC2064  # the directory is known now
    trap "rm -rf '$praca'" RETURN
    rozbierz "$zapisane" >"$praca/zapisane"
    grep -q $'^-\tFormat\t1.0$' "$praca/zapisane" || { komunikat "$zapisane is no build information of this format"; return 1; }
    local roznice=0 rozne_pliki=0 wersje=0 pola="Built-With|Built-In-Root|Source-Packages"
    local wobec="this machine's packages"
    [ -z "$obecne" ] || wobec="$(basename "$obecne")"
    echo "== versions recorded in $(basename "$zapisane"), against $wobec"
    if [ -n "$obecne" ]; then
        rozbierz "$obecne" >"$praca/obecne"
    else
        # This machine: the installed version of each package recorded for a file built on it,
        # one a package, a line each: of a package installed for several architectures, the
        # instance for the architecture the release was built for (or for all), else the first.
        local architektura
        architektura="$(awk -F'\t' '$1 == "-" && $2 == "Build-Architecture" { print $3; exit }' "$praca/zapisane")"
        [ -n "$architektura" ] || architektura="$(dpkg --print-architecture)"
        # dpkg is asked of them all at once, its instances of each package in its own order.
        awk -F'\t' '$2 == "Built-With" { print $3 }' "$praca/zapisane" | sed 's/ (=.*//' |
            LC_ALL=C sort -u >"$praca/pakiety"
        : >"$praca/zainstalowane"
        # shellcheck disable=SC2016  # dpkg-query's own fields
        if [ -s "$praca/pakiety" ]; then
            xargs -a "$praca/pakiety" -d '\n' dpkg-query -W \
                -f='${db:Status-Abbrev}\t${Architecture}\t${Version}\t${Package}\n' \
                >"$praca/zainstalowane" 2>/dev/null || true
        fi
        awk -F'\t' -v a="$architektura" '
            FILENAME == ARGV[1] { if ($1 ~ /^ii/ && !($4 in t)) {
                    if ($2 == a || $2 == "all") { w[$4] = $3; t[$4] = 1 } else if (!($4 in w)) w[$4] = $3 }
                next }
            { print $0 " (= " w[$0] ")" }' "$praca/zainstalowane" "$praca/pakiety" >"$praca/maszyna"
        awk -F'\t' -v OFS='\t' 'NR == FNR { split($0, a, " "); w[a[1]] = $0; next }
            $2 == "Built-With" { split($3, a, " "); print $1, $2, w[a[1]] }' \
            "$praca/maszyna" "$praca/zapisane" >"$praca/obecne"
        pola="Built-With"
    fi
    # Each recorded package or source against the other side's, file by file; and, against a
    # build's own information, each the other side used that is not recorded.
    awk -F'\t' -v pola="^($pola)\$" -v oba="$([ -n "$obecne" ] && echo 1)" '
        function klucz(plik, pole, w,   a) { split(w, a, " "); return plik SUBSEP pole SUBSEP a[1] }
        NR == FNR { if ($2 ~ pola) { k = klucz($1, $2, $3); obecna[k] = $3; gdzie[k] = $1 } next }
        $2 ~ pola {
            n++
            k = klucz($1, $2, $3)
            zapisana[k] = 1
            if (!(k in obecna)) { print "differs: " $1 ": " $3 " was used; here none"; r++ }
            else if (obecna[k] != $3) {
                w = obecna[k]; sub(/^[^ ]* /, "", w)
                print "differs: " $1 ": " $3 " was used; here " w; r++
            }
        }
        END {
            if (oba) for (k in obecna) if (!(k in zapisana)) print "differs: " gdzie[k] ": " obecna[k] " is used here; not recorded"
            print n + 0 > "/dev/stderr"
        }' "$praca/obecne" "$praca/zapisane" \
        2>"$praca/liczba" | sed -e 's/(= )/(not installed)/' | LC_ALL=C sort -u >"$praca/roznice" || true
    wersje="$(cat "$praca/liczba")"
    if [ -s "$praca/roznice" ]; then
        cat "$praca/roznice"
        roznice=$(wc -l <"$praca/roznice")
        echo "versions: $roznice differ ($wersje recorded)"
    else
        echo "versions: all $wersje recorded are the same${obecne:+, and nothing else was used}"
    fi
    if [ -z "$obecne" ] && grep -q $'\tBuilt-In-Root\t\|\tSource-Packages\t' "$praca/zapisane"; then
        echo "note: the source packages and the Debian 13 root's packages are compared once a" \
            "build has fetched and made them (tools/zelvon-dev rebuild)"
    fi

    if [ "$katalog" = - ]; then
        [ "$roznice" -eq 0 ]
        return
    fi
    echo "== files in $katalog, against the recorded sums"
    local plik rozmiar suma
    while IFS=$'\t' read -r plik rozmiar suma; do
        if [ ! -f "$katalog/$plik" ]; then
            echo "differs: $plik is not there"
            rozne_pliki=$((rozne_pliki + 1))
        elif [ "$(stat -c %s "$katalog/$plik")" != "$rozmiar" ] ||
            [ "$(sha256sum <"$katalog/$plik" | cut -d' ' -f1)" != "$suma" ]; then
            echo "differs: $plik"
            rozne_pliki=$((rozne_pliki + 1))
        else
            echo "same: $plik"
        fi
    done < <(awk -F'\t' '$1 != "-" && $2 == "Size" { r[$1] = $3 } $1 != "-" && $2 == "Sha256" { s[$1] = $3 }
        END { for (p in s) print p "\t" r[p] "\t" s[p] }' "$praca/zapisane" | LC_ALL=C sort)
    if [ "$rozne_pliki" -eq 0 ]; then
        echo "the same bytes: every file as recorded"
    else
        echo "not the same bytes: $rozne_pliki file(s) differ (diffoscope shows how)"
    fi
    [ "$rozne_pliki" -eq 0 ] && [ "$roznice" -eq 0 ]
}

case "${1:-}" in
    zapisz)
        [ $# -ge 6 ] || { echo "usage: informacje.sh zapisz BUILDINFO DIR COMMIT VERSION EPOCH [...]" >&2; exit 2; }
        shift
        zapisz "$@"
        ;;
    sprawdz)
        if [ $# -lt 3 ] || [ $# -gt 4 ]; then
            echo "usage: informacje.sh sprawdz BUILDINFO DIR [CURRENT_BUILDINFO]" >&2
            exit 2
        fi
        shift
        sprawdz "$@"
        ;;
    *)
        echo "usage: informacje.sh zapisz|sprawdz ..." >&2
        exit 2
        ;;
esac
