#!/usr/bin/env bash
# SFML and FreeType built static from Debian's source packages, for the Windows game and for the
# portable Linux game: the sources fetched and unpacked once, each target built into its own prefix.
#   tools/zaleznosci.sh windows|linux DEPS_DIR
# Prints the target's prefix. DEPS_DIR holds the apt configuration, the downloaded and unpacked
# sources (shared by both targets) and one directory per target (prefix, build trees, logs). Each
# target is built once per version of this script (and, for Windows, of the toolchain file) and
# of the unpacked sources; runs on one DEPS_DIR take turns.
# Needs cmake, dpkg-dev and apt's keyrings, with mingw-w64 for windows and the X11, Xrandr, udev
# and OpenGL development files for linux (tools/zelvon-dev installs them).
# Beside the libraries the prefix keeps, in share/licencje/, what the notices of a game linked with
# it are made from (tools/licencje/notki.sh): each source package's debian/copyright, and for each
# static library its source package and version and, for each object in it, the files of that
# source package the compiler read to make it (from the compiler's dependency files).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cel="${1:-}"
case "$cel" in
    windows | linux) ;;
    *)
        echo "usage: tools/zaleznosci.sh windows|linux DEPS_DIR" >&2
        exit 2
        ;;
esac
[ $# -eq 2 ] || { echo "usage: tools/zaleznosci.sh windows|linux DEPS_DIR" >&2; exit 2; }
mkdir -p "$2"
zal="$(cd "$2" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
toolchain="$root/tools/windows/mingw-w64.cmake"
docelowy="$zal/$cel"
prefiks="$docelowy/prefiks"
mkdir -p "$docelowy"

komunikat() {
    echo "zaleznosci.sh: $*" >&2
}

# Two builds sharing the directory (the Windows and the portable game, a test beside a release)
# would fetch into the same place: one at a time.
exec 8>>"$zal/zamek"
flock -w 1800 8 || { komunikat "another build held $zal for too long"; exit 1; }

# What the dependencies are built with: a change to any of it rebuilds them.
klucz_wejscie=("${BASH_SOURCE[0]}" "$root"/tools/freetype/*.h "$root/tools/freetype/zrodla.cmake"
    "$root/tools/sfml/unity.cmake")
[ "$cel" = linux ] || klucz_wejscie+=("$toolchain")
klucz="$(cat "${klucz_wejscie[@]}" | sha256sum | cut -d' ' -f1)"

# --- Sources, through an apt configuration of our own -----------------------------------------
# The machine's apt configuration is only read: the source list, the package lists and the cache
# below are ours, so nothing the machine's apt-get sees changes. The deb-src entries name the
# same archives, suites, components and keys as the machine's own entries, so the downloads are
# checked against the archive's signed Release file exactly as apt-get checks any package.
apt_dir="$zal/apt"
apt_opcje=()

przygotuj_apt() {
    mkdir -p "$apt_dir/zrodla.d" "$apt_dir/listy/partial" "$apt_dir/cache/archives/partial"
    local lista czesci
    eval "$(apt-config shell lista Dir::Etc::SourceList/f czesci Dir::Etc::SourceParts/d)"

    # One-line entries: "deb [options] uri suite components" becomes the same with deb-src.
    : >"$apt_dir/zrodla.list"
    local plik
    for plik in "$lista" "$czesci"*.list; do
        [ -f "$plik" ] || continue
        awk '/^[ \t]*deb(-src)?[ \t]/ { sub(/^[ \t]*deb(-src)?/, "deb-src"); print }' \
            "$plik" >>"$apt_dir/zrodla.list"
    done
    # A machine that names its deb-src entries already would have each twice.
    sort -u -o "$apt_dir/zrodla.list" "$apt_dir/zrodla.list"
    # deb822 stanzas: the same stanza with "Types: deb-src"; disabled ones are left out. Field
    # names are case-insensitive; continuation lines (an inline key) are copied as they stand.
    : >"$apt_dir/zrodla.d/maszyna.sources"
    for plik in "$czesci"*.sources; do
        [ -f "$plik" ] || continue
        awk '
            function wypisz(   i) {
                if (n > 0 && typy && !wylaczona) {
                    for (i = 1; i <= n; i++) print linie[i]
                    print ""
                }
                n = 0; typy = 0; wylaczona = 0
            }
            /^[ \t]*$/ { wypisz(); next }
            /^#/ { next }
            {
                pole = tolower($0)
                if (pole ~ /^types:/) {
                    typy = pole ~ /[ \t]deb(-src)?([ \t]|$)/
                    linie[++n] = "Types: deb-src"
                    next
                }
                if (pole ~ /^enabled:[ \t]*no/) wylaczona = 1
                linie[++n] = $0
            }
            END { wypisz() }' "$plik" >>"$apt_dir/zrodla.d/maszyna.sources"
    done
    if [ ! -s "$apt_dir/zrodla.list" ] && [ ! -s "$apt_dir/zrodla.d/maszyna.sources" ]; then
        komunikat "the machine's apt sources name no archive to take the source packages from"
        exit 1
    fi

    # The machine's hooks stay out: they are about its own package lists and caches.
    cat >"$apt_dir/apt.conf" <<'KONIEC'
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
KONIEC
    apt_opcje=(-c "$apt_dir/apt.conf"
        -o "Dir::Etc::SourceList=$apt_dir/zrodla.list"
        -o "Dir::Etc::SourceParts=$apt_dir/zrodla.d"
        -o "Dir::State::Lists=$apt_dir/listy"
        -o "Dir::Cache=$apt_dir/cache"
        -o "Dir::Cache::pkgcache=$apt_dir/cache/pkgcache.bin"
        -o "Dir::Cache::srcpkgcache=$apt_dir/cache/srcpkgcache.bin")
    komunikat "fetching the source package lists"
    # A third-party archive without sources only warns; a missing Debian package fails below.
    # Its report goes to stderr: stdout carries only the prefix.
    apt-get "${apt_opcje[@]}" update -q >&2 || komunikat "some source lists could not be fetched"
}

# Downloads a source package (checked against the signed lists) and unpacks it with dpkg-source,
# which applies Debian's patches. Prints the unpacked tree's path.
zrodla_sa() {
    [ -f "$zal/zrodla-$1.gotowe" ] && [ -d "$(cat "$zal/zrodla-$1.gotowe")" ]
}
zrodla() {
    local pakiet=$1 gotowe="$zal/zrodla-$1.gotowe"
    if zrodla_sa "$pakiet"; then
        cat "$gotowe"
        return
    fi
    local pobrane="$zal/pobrane-$pakiet"
    rm -rf "$pobrane"
    mkdir -p "$pobrane"
    # apt run as root downloads as its own unprivileged user, which must be able to write here.
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
        chown _apt "$pobrane"
    fi
    komunikat "downloading the source package $pakiet"
    (cd "$pobrane" && apt-get "${apt_opcje[@]}" source --download-only -q "$pakiet") >&2
    local dsc
    dsc="$(find "$pobrane" -maxdepth 1 -name '*.dsc' | head -n 1)"
    [ -n "$dsc" ] || { komunikat "no source package $pakiet was downloaded"; exit 1; }
    local drzewo="$pobrane/drzewo"
    # dpkg-source checks the files against the .dsc and applies Debian's patches. It cannot check
    # the maintainer's signature on the .dsc without debian-keyring and says so; apt has already
    # checked every file against the archive's signed index.
    dpkg-source -x "$dsc" "$drzewo" >&2
    echo "$drzewo" >"$gotowe"
    echo "$drzewo"
}

# What differs between the targets: Windows is cross-compiled with mingw, whose toolchain file
# looks the prefix up; the Linux build finds the prefix's FreeType first and makes code the
# game's position-independent executable can take.
if [ "$cel" = windows ]; then
    opcje_celu=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZELVON_ZALEZNOSCI_WINDOWS="$prefiks"
                -DSFML_USE_STATIC_STD_LIBS=ON)
else
    opcje_celu=(-DCMAKE_PREFIX_PATH="$prefiks" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
fi

# Configures, builds and installs one dependency into the target's prefix, once per key.
zaleznosc() {
    local nazwa=$1 drzewo=$2
    shift 2
    local gotowe="$docelowy/$nazwa.gotowe"
    if [ -f "$gotowe" ] && [ "$(cat "$gotowe")" = "$klucz $drzewo" ]; then
        return
    fi
    # Their own warnings are theirs: the output goes to a log, shown when the build fails. Where
    # the sources and the build tree lie stays out of the objects, as for the game. At -O2, as
    # Debian builds its own packages of them, rather than CMake's -O3 for Release, which takes a
    # third longer to compile (stb_image in SFML's image loader above all).
    local dziennik="$docelowy/budowa-$nazwa.log" budowa="$docelowy/budowa-$nazwa"
    local mapy="-ffile-prefix-map=$drzewo=. -ffile-prefix-map=$budowa=./build"
    local flagi_c="$mapy ${FLAGI_C:-}"
    komunikat "building $nazwa for $cel (log: $dziennik)"
    rm -rf "$budowa"
    # Makefiles, whatever generator the game's own builds take: the notices below read each
    # object's dependency file, which Ninja deletes once it has read it.
    if ! {
        cmake -G "Unix Makefiles" -S "$drzewo" -B "$budowa" "${opcje_celu[@]}" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
            -DCMAKE_C_FLAGS="$flagi_c" -DCMAKE_CXX_FLAGS="$mapy" \
            -DCMAKE_INSTALL_PREFIX="$prefiks" -DBUILD_SHARED_LIBS=OFF "$@" &&
            cmake --build "$budowa" -j "$jobs" &&
            cmake --install "$budowa"
    } >"$dziennik" 2>&1; then
        tail -n 40 "$dziennik" >&2
        komunikat "building $nazwa for $cel failed"
        exit 1
    fi
    zapisz_pochodzenie "$drzewo" "$budowa"
    echo "$klucz $drzewo" >"$gotowe"
}

# For each static library a dependency installed: its source package and version, then one line a
# member, "member<TAB>files", the files being the source package's files (relative to its tree)
# that the compiler read to make that member, as its dependency file lists them. The member is
# found among the build tree's objects by its bytes, so two objects of one name cannot be mixed
# up. Headers of the system and of the other dependency are left to their own notices.
zapisz_pochodzenie() {
    local drzewo=$1 budowa=$2 pakiet wersja
    local licencje="$prefiks/share/licencje"
    pakiet="$(dpkg-parsechangelog -l "$drzewo/debian/changelog" -S Source)"
    wersja="$(dpkg-parsechangelog -l "$drzewo/debian/changelog" -S Version)"
    mkdir -p "$licencje/archiwa"
    cp "$drzewo/debian/copyright" "$licencje/$pakiet.copyright"
    local archiwum czlon obiekt kandydat czlony="$budowa/czlony" plik pliki
    # The build tree's files by name, listed once: the candidates for each member, in the order
    # find gives them.
    local -A pliki_budowy=()
    while IFS= read -r plik; do
        pliki_budowy[${plik##*/}]+="$plik"$'\n'
    done < <(find "$budowa" -path "$czlony" -prune -o -type f -print)
    grep '\.a$' "$budowa/install_manifest.txt" | while IFS= read -r archiwum; do
        if [ -n "$(ar t "$archiwum" | LC_ALL=C sort | uniq -d)" ]; then
            komunikat "$archiwum holds two members of one name"
            exit 1
        fi
        rm -rf "$czlony"
        mkdir -p "$czlony"
        (cd "$czlony" && ar x "$archiwum")
        {
            echo "$pakiet $wersja"
            ar t "$archiwum" | while IFS= read -r czlon; do
                obiekt=""
                while IFS= read -r kandydat; do
                    if [ -n "$kandydat" ] && cmp -s "$kandydat" "$czlony/$czlon"; then
                        obiekt="$kandydat"
                        break
                    fi
                done <<<"${pliki_budowy[$czlon]:-}"
                # A member that is not compiled code (FreeType's version resource) has no
                # dependency file: it is listed without files.
                pliki=""
                if [ -n "$obiekt" ] && [ -f "$obiekt.d" ]; then
                    # The tree's files straight from the list, the build's own ones read through
                    # the shell (from a file, which it reads faster than a pipe).
                    pliki="$({
                        awk -v d="$drzewo/" -v b="$budowa/" -v zrobione="$czlony.zrobione" '
                            NR == 1 { sub(/^[^:]*:/, "") }
                            { sub(/\\$/, ""); n = split($0, t, /[ \t]+/)
                              for (i = 1; i <= n; i++)
                                  if (index(t[i], d) == 1) print substr(t[i], length(d) + 1)
                                  else if (index(t[i], b) == 1) print substr(t[i], length(b) + 1) > zrobione }
                            END { printf "" > zrobione }' "$obiekt.d"
                        # Headers the build made from the tree's own (ftoption.h).
                        while IFS= read -r plik; do
                            [ ! -f "$drzewo/$plik" ] || echo "$plik"
                        done <"$czlony.zrobione"
                    } | LC_ALL=C sort -u | tr '\n' ' ')"
                elif [[ "$czlon" == *.o || "$czlon" == *.obj ]]; then
                    komunikat "no object or dependency file in $budowa for $czlon of $archiwum"
                    exit 1
                fi
                printf '%s\t%s\n' "$czlon" "${pliki% }"
            done
        } >"$licencje/archiwa/$(basename "$archiwum").tmp"
        mv "$licencje/archiwa/$(basename "$archiwum").tmp" "$licencje/archiwa/$(basename "$archiwum")"
    done
    rm -rf "$czlony" "$czlony.zrobione"
}

if ! zrodla_sa freetype || ! zrodla_sa libsfml; then
    przygotuj_apt
fi

# FreeType reads only the one TrueType font compiled into the game: no compressed or embedded
# PNG glyphs, no shaping, and only the modules such a font needs (tools/freetype/), the others not
# even compiled (tools/freetype/zrodla.cmake).
freetype="$(zrodla freetype)"
FLAGI_C="-I$root/tools/freetype -include $root/tools/freetype/konfiguracja.h" \
    zaleznosc freetype "$freetype" -DCMAKE_PROJECT_freetype_INCLUDE="$root/tools/freetype/zrodla.cmake" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# Debian's SFML tarball carries no prebuilt libraries, so SFML takes FreeType from the prefix.
sfml="$(zrodla libsfml)"
# Compiled a batch of sources at a time (tools/sfml/unity.cmake).
zaleznosc sfml "$sfml" -DCMAKE_PROJECT_SFML_INCLUDE="$root/tools/sfml/unity.cmake" \
    -DSFML_BUILD_AUDIO=OFF -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF \
    -DSFML_BUILD_DOC=OFF -DSFML_USE_SYSTEM_DEPS=ON

if [ "$cel" = windows ]; then
    # SFML's package configuration links "OpenGL32", mingw ships libopengl32.a, and this file
    # system tells the two apart.
    sed -i 's/"OpenGL32"/"opengl32"/' "$prefiks/lib/cmake/SFML/SFMLConfigDependencies.cmake"
fi

echo "$prefiks"
