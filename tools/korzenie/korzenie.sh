#!/usr/bin/env bash
# The game on Debian 13 and on Debian testing from a Debian 12 machine: minimal roots made with
# mmdebstrap and kept in the build directory. On Debian 13 the game is built, tested and
# packaged in a chroot and the package installed into a fresh copy the way a player installs it;
# on testing, which has no SFML 2, the portable game's package and folder are played in fresh
# copies of a root that has only what an X11 desktop has. Run as tools/korzenie/korzenie.sh, by
# the debian13 and debian_testing tests, tools/zelvon-dev (test, deb13) and the release:
#   korzenie.sh korzen KATALOG         the roots, made once and reused
#   korzenie.sh zbuduj KATALOG         the roots, and the game and its tests built there, ahead
#   korzenie.sh testy KATALOG          build, unit and window tests, cpack, the package's checks
#   korzenie.sh instalacja KATALOG     the package installed into a fresh root and played
#   korzenie.sh paczka KATALOG OUTDIR  the roots, the build and the package, copied to OUTDIR
#   korzenie.sh korzen-testing KATALOG     the testing roots (the player's, the build's), made once
#   korzenie.sh testing-deb KATALOG DEB OKNO_GRY
#   korzenie.sh testing-folder|testing-menu KATALOG TARBALL OKNO_GRY
#       in a fresh copy of the testing root: the portable game's .deb installed with apt-get and
#       played from its menu entry; the tarball's game played from its folder; the folder's menu
#       script (OKNO_GRY is tests/paczka/okno_gry)
#   korzenie.sh testing-okna KATALOG TARBALL TESTY_OKNA
#       the window tests (tests/testy_okna) against the tarball's game in a fresh copy
#   korzenie.sh testing-sfml3 KATALOG
#       the game built from source on testing's own SFML 3, its unit and window tests run there
#   korzenie.sh testing-zbuduj KATALOG
#       the testing roots, and that build made ahead without its tests
# A testing root that cannot be made for a reason on the archive's side (testing changes every
# day) is skipped with the reason: exit 77, as for want of root.
# Needs root (chroot, mount), mmdebstrap, gpgv and debian-archive-keyring on the machine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
polecenie="${1:-}"
uzycie() {
    echo "usage: korzenie.sh korzen|zbuduj|testy|instalacja|paczka KATALOG [OUTDIR]" >&2
    echo "       korzenie.sh korzen-testing|testing-zbuduj KATALOG" >&2
    echo "       korzenie.sh testing-deb KATALOG DEB OKNO_GRY" >&2
    echo "       korzenie.sh testing-folder|testing-menu KATALOG TARBALL OKNO_GRY" >&2
    echo "       korzenie.sh testing-okna KATALOG TARBALL TESTY_OKNA" >&2
    echo "       korzenie.sh testing-sfml3 KATALOG" >&2
    exit 2
}
[ $# -ge 2 ] || uzycie
mkdir -p "$2"
katalog="$(cd "$2" && pwd -P)"
jobs="$(nproc 2>/dev/null || echo 2)"

# The release: Debian 13 by its code name, or testing, whose code name changes with each release.
case "$polecenie" in
    korzen-testing | testing-*) wydanie=testing ;;
    *) wydanie=trixie ;;
esac
czysty="$katalog/czysty.tar"     # the minbase root as mmdebstrap left it
budowa="$katalog/budowa"         # that root with the build and test packages
gracz="$katalog/gracz"           # a fresh copy for the install, made anew each time
archiwa="$katalog/archiwa"       # .deb files, shared by mmdebstrap and every root's apt
deb_dir="$katalog/deb"           # the package made in the build root

komunikat() {
    echo "korzenie.sh: $*" >&2
}

# What the build root needs: the compiler and the game's libraries, what configuring the tests
# asks for, a private X server with software OpenGL for the window tests, and what cpack,
# lintian and the desktop data checks use.
pakiety_budowy=(g++ ninja-build cmake pkg-config libsfml-dev libx11-dev zlib1g-dev googletest libgtest-dev
                libbenchmark-dev libxtst-dev libxdamage-dev xvfb xauth libgl1-mesa-dri
                file dpkg-dev lintian desktop-file-utils appstream gettext)
# The testing build root only builds and plays the game on SFML 3: nothing of the packaging.
pakiety_budowy_sfml3=(g++ ninja-build cmake pkg-config libsfml-dev libx11-dev zlib1g-dev googletest
                      libgtest-dev libbenchmark-dev libxtst-dev libxdamage-dev xvfb xauth
                      libgl1-mesa-dri gettext)
# What a player's machine has beside the package: an X server.
pakiety_gracza=(xvfb xauth)
# On testing the portable game brings its own SFML, so the player's root has what every X11
# desktop has and no more: an X server, OpenGL with Mesa's software driver, and the libraries
# the game links (the portable build's README names them). Its copies are made from wzor/.
pakiety_testing=(xvfb xauth libgl1 libgl1-mesa-dri libx11-6 libxrandr2 libudev1)
wzor="$katalog/wzor"

# chroot and mount need root: sudo without a password serves too.
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        exec sudo -n env ${SOURCE_DATE_EPOCH:+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} \
            bash "${BASH_SOURCE[0]}" "$@"
    fi
    echo "SKIP: chroot and mount need root or sudo without a password"
    exit 77
fi
for narzedzie in mmdebstrap gpg gpgv chroot mount tar; do
    command -v "$narzedzie" >/dev/null 2>&1 ||
        { komunikat "$narzedzie not found (tools/zelvon-dev test installs it)"; exit 1; }
done

# --- Mounts -------------------------------------------------------------------------------------
# Every mount under the directory, deepest first. A run killed by a timeout leaves its mounts;
# the next run takes them down before touching anything.
mounty_pod() {
    awk -v p="$1/" 'index($2 "/", p) == 1 { print $2 }' /proc/self/mounts | sort -r
}
# Processes whose root is inside the directory: what a chroot started and left behind, in this
# run or in one that was killed. They go before their mounts do. One find reads every process's
# root: a readlink for each would start hundreds of processes each time a root is mounted.
zakoncz_procesy() {
    local p korzen pidy=()
    while read -r p korzen; do
        [[ "$korzen" == "$1" || "$korzen" == "$1/"* ]] && pidy+=("${p#/proc/}")
    done < <(find /proc -mindepth 2 -maxdepth 2 -name root -regex '/proc/[0-9]+/root' \
                 -printf '%h %l\n' 2>/dev/null)
    [ ${#pidy[@]} -gt 0 ] || return 0
    kill -TERM "${pidy[@]}" 2>/dev/null || true
    sleep 2
    kill -KILL "${pidy[@]}" 2>/dev/null || true
}
odmontuj_pod() {
    local m
    zakoncz_procesy "$1"
    for m in $(mounty_pod "$1"); do
        umount "$m" 2>/dev/null || umount -l "$m" || true
    done
    if [ -n "$(mounty_pod "$1")" ]; then
        komunikat "still mounted under $1: $(mounty_pod "$1" | tr '\n' ' ')"
        return 1
    fi
}
# A root's directory is removed only once nothing is mounted in it: /dev is the machine's own.
usun_korzen() {
    odmontuj_pod "$1"
    rm -rf --one-file-system "$1"
}

zamontowane=()
sprzatanie() {
    local kod=$?
    set +e
    local r
    for r in "${zamontowane[@]}"; do
        odmontuj_pod "$r"
    done
    exit "$kod"
}
trap sprzatanie EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# /proc, /dev and the shared package cache; /tmp stays the root's own, so the X servers started
# inside make their sockets there.
zamontuj() {
    local r="$1"
    odmontuj_pod "$r"
    zamontowane+=("$r")
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mount --make-rslave "$r/dev"
    mkdir -p "$archiwa/partial" "$r/var/cache/apt/archives"
    mount --bind "$archiwa" "$r/var/cache/apt/archives"
}

# Runs a command in the root with a clean environment. It runs in the background so that a
# signal reaches this script's trap at once, not when the command has finished.
# A release's time (SOURCE_DATE_EPOCH) goes in with it, so the package's entries carry that time.
w_korzeniu() {
    local r="$1"
    shift
    local czas=()
    [ -z "${SOURCE_DATE_EPOCH:-}" ] || czas=("SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH")
    chroot "$r" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${czas[@]}" "$@" &
    wait $!
}

# --- The archive --------------------------------------------------------------------------------
# The machine's apt sources name Debian's archive for its own release (and its updates and
# security suites); the same archives serve Debian 13 under its own suite names. apt itself reads
# the sources, in either format, so nothing here parses them.
zrodla_maszyny() {
    local kodowa
    kodowa="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    [ -n "$kodowa" ] || { komunikat "/etc/os-release names no release codename"; return 1; }
    apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE)' |
        awk -v k="$kodowa" -v w="$wydanie" '
            $1 == "deb" && ($3 == k || $3 ~ ("^" k "-(updates|security)$")) {
                sub("^" k, w, $3); print $2, $3
            }' | sort -u
}

# --- The roots ----------------------------------------------------------------------------------
klucze=/usr/share/keyrings/debian-archive-keyring.gpg

# Whether the key (a fingerprint) is in the keyring, on a key whose user id names Debian 13; for
# testing, on one of the archive's automatic signing keys (which sign testing and unstable, while
# the stable release and security keys never do) of this machine's release or a later one: today
# Debian 12's and 13's both sign testing, and a newer release's key is in a newer keyring.
klucz_wydania() {
    local gnupg najstarsze=0
    [ "$wydanie" = trixie ] || najstarsze="$(. /etc/os-release && echo "${VERSION_ID:-0}")"
    gnupg="$(mktemp -d)"
    GNUPGHOME="$gnupg" gpg --batch --show-keys --with-colons "$klucze" 2>/dev/null |
        awk -F: -v k="$1" -v wydanie="$wydanie" -v najstarsze="$najstarsze" '
            function koniec_klucza() { if (pasuje && wlasciwy) ok = 1; pasuje = wlasciwy = 0 }
            $1 == "pub" { koniec_klucza() }
            $1 == "fpr" && $10 == k { pasuje = 1 }
            $1 == "uid" && wydanie == "trixie" && $10 ~ /\(13\/trixie\)/ { wlasciwy = 1 }
            $1 == "uid" && wydanie == "testing" &&
                $10 ~ /^Debian Archive Automatic Signing Key \([0-9]+\// {
                numer = $10
                sub(/^Debian Archive Automatic Signing Key \(/, "", numer)
                if (numer + 0 >= najstarsze + 0) wlasciwy = 1
            }
            END { koniec_klucza(); exit !ok }'
    local kod=$?
    rm -rf "$gnupg"
    return "$kod"
}

# Why making a testing root failed, when the archive is to blame: a Release file or package that
# could not be fetched, a Release file without what it must list, packages that cannot be
# installed together or whose scripts fail while testing is in flux. A bad signature, an unknown
# key and anything of this machine's (a full disk, a missing tool) are not the archive's and
# fail. Prints the log's line that tells, and returns 1 when the archive is not to blame.
wina_archiwum() {
    local log="$1" linia
    local nie_archiwum=('NO_PUBKEY' 'BADSIG' 'signatures were invalid' 'is not signed'
                        'Invalid Release signature' 'signed by unknown key'
                        'No space left on device')
    local archiwum=('Failed getting release (signature )?file' 'Invalid Release file'
                    "Couldn't download" "Couldn't find these debs" 'Failed to fetch'
                    'Unable to fetch' 'does not have a Release file' 'Hash Sum mismatch'
                    'unexpected size' 'unmet dependencies' 'held broken packages'
                    'has no installation candidate' 'Unable to locate package'
                    'dpkg: error processing package' 'Temporary failure resolving'
                    'Could not connect' 'Could not resolve')
    ! grep -Eq "$(IFS='|'; echo "${nie_archiwum[*]}")" "$log" || return 1
    linia="$(grep -Em1 "$(IFS='|'; echo "${archiwum[*]}")" "$log")" || return 1
    echo "$linia"
}

# A failure while making the root: on testing and for the archive's reason, a skip with that
# reason (exit 77); otherwise the failure it is.
nie_powstal() {
    local log="$1" powod
    shift
    tail -n 30 "$log" >&2
    if [ "$wydanie" = testing ] && powod="$(wina_archiwum "$log")"; then
        echo "the archive's side: $powod" >"$pominiety"
        echo "SKIP: the testing root cannot be made today, $(cat "$pominiety")"
        exit 77
    fi
    komunikat "$*"
    exit 1
}

# Testing and its suites from this machine's sources. The archive may not carry testing's updates
# or security suite (a mirror or a snapshot without them): those are left out, testing itself
# never is. Its Release file may be past its Valid-Until on a snapshot, which apt is told to
# accept; the signatures are checked all the same.
zrodla_testing() {
    local r="$1" zrodla="$2" suite
    echo 'Acquire::Check-Valid-Until "false";' >"$r/etc/apt/apt.conf.d/50zelvon-valid-until"
    awk '{ print "deb " $1 " " $2 " main" }' <<<"$zrodla" >"$r/etc/apt/sources.list"
    zamontuj "$r"
    if ! w_korzeniu "$r" apt-get update -q >"$katalog/apt-update.log" 2>&1; then
        awk '$2 != "testing" { print $2 }' <<<"$zrodla" | while read -r suite; do
            if grep -Eq " $suite Release' does not have a Release file" \
                "$katalog/apt-update.log"; then
                komunikat "the archive has no $suite: left out"
                sed -i "/ $suite main\$/d" "$r/etc/apt/sources.list"
            fi
        done
        w_korzeniu "$r" apt-get update -q >"$katalog/apt-update.log" 2>&1 ||
            nie_powstal "$katalog/apt-update.log" "apt-get update in the testing root failed"
    fi
    odmontuj_pod "$r"
}

zrob_czysty() {
    [ -f "$czysty" ] && return
    local zrodla mirror
    zrodla="$(zrodla_maszyny)"
    mirror="$(awk -v w="$wydanie" '$2 == w { print $1; exit }' <<<"$zrodla")"
    if [ -z "$mirror" ]; then
        komunikat "the machine's apt sources name no Debian archive for its own release"
        exit 1
    fi
    [ -f "$klucze" ] || { komunikat "$klucze is missing (debian-archive-keyring)"; exit 1; }
    local tymczasowy="$katalog/mmdebstrap"
    usun_korzen "$tymczasowy"
    mkdir -p "$archiwa"
    komunikat "mmdebstrap $wydanie from $mirror"
    # mmdebstrap resolves and fetches through apt, which checks the Release file against Debian's
    # keyring and refuses one it cannot verify; its packages are unpacked and set up by dpkg
    # without syncing each file, which a throwaway root needs no more than a build tree does (the
    # setting stays in the root, for the packages installed into it later). The packages go
    # through the shared cache, and the package lists stay, so the roots' own apt finds both. A
    # snapshot's testing Release may be past its Valid-Until, which apt is told to accept. No
    # root reads the packages' translated descriptions, so apt, here and in the roots, fetches
    # none. Debian 13's root is made from its updates and security suites too, so that no root
    # made from it upgrades its base packages again; testing's may lack them (zrodla_testing).
    local opcje=(--variant=minbase --mode=root --keyring="$klucze" --dpkgopt=force-unsafe-io
                 --aptopt='Acquire::Languages "none"'
                 --skip=essential/unlink --skip=cleanup/apt/lists
                 --setup-hook='mkdir -p "$1/var/cache/apt/archives"'
                 --setup-hook="sync-in $archiwa /var/cache/apt/archives"
                 --customize-hook="sync-out /var/cache/apt/archives $archiwa")
    [ "$wydanie" = trixie ] || opcje+=(--aptopt='Acquire::Check-Valid-Until "false"')
    local mirrory=("$mirror")
    [ "$wydanie" != trixie ] ||
        mapfile -t mirrory < <(awk '{ print "deb " $1 " " $2 " main" }' <<<"$zrodla")
    mmdebstrap "${opcje[@]}" "$wydanie" "$tymczasowy" "${mirrory[@]}" \
        >"$katalog/mmdebstrap.log" 2>&1 ||
        nie_powstal "$katalog/mmdebstrap.log" "mmdebstrap failed"
    find "$tymczasowy/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -delete
    # And one key that signed it must be one of Debian 13's own.
    local listy="$tymczasowy/var/lib/apt/lists" release klucz podpisany=
    release="$(find "$listy" -maxdepth 1 -name "*_dists_${wydanie}_InRelease" | head -n1)"
    [ -n "$release" ] || { komunikat "mmdebstrap left no $wydanie InRelease in $listy"; exit 1; }
    for klucz in $(gpgv --status-fd 1 --keyring "$klucze" "$release" 2>/dev/null |
        awk '$2 == "VALIDSIG" { print $3 }'); do
        if klucz_wydania "$klucz"; then
            podpisany="$klucz"
            break
        fi
    done
    [ -n "$podpisany" ] || {
        komunikat "$(basename "$release") is signed by no $wydanie key of $klucze"
        exit 1
    }
    # The suites the machine uses for its own release, under Debian 13's names.
    if [ "$wydanie" = trixie ]; then
        awk '{ print "deb " $1 " " $2 " main" }' <<<"$zrodla" >"$tymczasowy/etc/apt/sources.list"
    else
        zrodla_testing "$tymczasowy" "$zrodla"
    fi
    tar --numeric-owner -C "$tymczasowy" -cf "$czysty.czesc" .
    mv "$czysty.czesc" "$czysty"
    usun_korzen "$tymczasowy"
}

# A build root only compiles and runs tests: the documentation, manual pages and translations of
# what goes into it are never read there, so dpkg leaves them out (the copyright files stay), and
# man-db indexes no manual pages. Never in a root the game's package is installed into and
# checked: there its files are what the test reads.
bez_dokumentacji() {
    local r="$1"
    printf '%s\n' 'path-exclude=/usr/share/doc/*' 'path-include=/usr/share/doc/*/copyright' \
        'path-exclude=/usr/share/man/*' 'path-exclude=/usr/share/info/*' \
        'path-exclude=/usr/share/locale/*/LC_MESSAGES/*.mo' \
        >"$r/etc/dpkg/dpkg.cfg.d/50zelvon-bez-dokumentacji"
    echo 'man-db man-db/auto-update boolean false' | w_korzeniu "$r" debconf-set-selections
}

# A root unpacked from the pristine one, with packages installed. A marker names the packages,
# so a changed list makes it anew. With --budowy, a build root (bez_dokumentacji); with --z ROOT,
# a copy of that root (made from the pristine one) rather than the pristine one, so that what the
# two share is not unpacked again.
zrob_korzen() {
    local budowy='' z=''
    while [[ "$1" == --* ]]; do
        case "$1" in
            --budowy) budowy=1; shift ;;
            --z) z="$2"; shift 2 ;;
            *) komunikat "zrob_korzen: $1?"; exit 2 ;;
        esac
    done
    local r="$1"
    shift
    local znacznik="$r/.zelvon-pakiety"
    if [ -f "$znacznik" ] && [ "$(cat "$znacznik")" = "$*" ]; then
        return
    fi
    usun_korzen "$r"
    if [ -n "$z" ]; then
        cp -a --reflink=auto "$z" "$r"
        rm -f "$znacznik"
    else
        mkdir -p "$r"
        tar --numeric-owner -C "$r" -xf "$czysty"
    fi
    zamontuj "$r"
    [ -z "$budowy" ] || bez_dokumentacji "$r"
    komunikat "installing into $(basename "$r"): $*"
    {
        w_korzeniu "$r" apt-get update -q &&
            w_korzeniu "$r" apt-get install -y -q --no-install-recommends "$@"
    } >"$r.log" 2>&1 || nie_powstal "$r.log" "apt-get in $(basename "$r") failed (log: $r.log)"
    odmontuj_pod "$r"
    echo "$*" >"$znacznik"
}

korzenie() {
    zrob_czysty
    zrob_korzen --budowy "$budowa" "${pakiety_budowy[@]}"
}

# --- The build, its tests and the package -------------------------------------------------------
# The sources are mounted read-only at /zelvon/zrodla; the build tree stays in the root, so a
# second run rebuilds only what changed.
# The game built in the build root on the root's own SFML (the line given: 2 or 3), the build
# checked to link that SFML, and its unit and window tests run there. Debian 13's build is
# packaged afterwards, so it builds what the package holds; the SFML 3 build only plays, and
# leaves debug information and the package's files out (the same -O2 otherwise).
# With "bez-testow" it only builds: the test command builds ahead so, in the background while the
# machine's own builds run, and the tests later find the tree built. A warning fails the run that
# tests, whichever run compiled the file: every build's output waits in niesprawdzone.log until a
# run with tests has looked at it.
zbuduj_i_testuj() {
    local linia="$1" tryb="${2:-}" cele=(ikony dokumentacja_pakietu okno_gry wpis_pulpitu
        metainfo)
    [ "$linia" = 2 ] || cele=(ikony)
    zamontuj "$budowa"
    mkdir -p "$budowa/zelvon/zrodla"
    mount --bind "$root" "$budowa/zelvon/zrodla"
    mount -o remount,bind,ro "$budowa/zelvon/zrodla"
    # Generated for Ninja, as the machine's own builds are (tools/zelvon-dev).
    w_korzeniu "$budowa" env LINIA="$linia" JOBS="$jobs" CELE="${cele[*]}" TRYB="$tryb" \
        CMAKE_GENERATOR=Ninja bash -euo pipefail -c '
        echo "== $(g++ --version | head -n1), SFML $(dpkg-query -W -f="\${Version}" libsfml-dev)"
        # Only the game, what it installs, and the unit and window tests: sanitizers, fuzzing,
        # benchmarks and the Windows game are the main build'"'"'s. cpack then installs without
        # building everything first.
        bez_g=()
        [ "$LINIA" = 2 ] || bez_g=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
        cmake -S /zelvon/zrodla -B /zelvon/budowa -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZELVON_TESTS=ON -DZELVON_SFML="$LINIA" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
            "${bez_g[@]}" >/zelvon/cmake.log || { cat /zelvon/cmake.log; exit 1; }
        kod=0
        cmake --build /zelvon/budowa -j "$JOBS" --target zelvon $CELE \
            testy_jednostkowe stres_zapisu rekordy_pliku testy_okna >/zelvon/budowa.log 2>&1 ||
            kod=$?
        cat /zelvon/budowa.log >>/zelvon/niesprawdzone.log
        [ "$kod" -eq 0 ] || { tail -n 60 /zelvon/budowa.log; exit 1; }
        [ "$TRYB" != bez-testow ] || exit 0
        if grep -q "warning:" /zelvon/niesprawdzone.log; then
            grep -A3 "warning:" /zelvon/niesprawdzone.log
            rm /zelvon/niesprawdzone.log
            echo "FAIL: the build warns"
            exit 1
        fi
        rm /zelvon/niesprawdzone.log
        # A build that quietly took some other SFML would test the wrong thing.
        biblioteka="$(ldd /zelvon/budowa/zelvon | awk "/libsfml-graphics/ { print \$3 }")"
        case "$(readlink -f "$biblioteka")" in
            /usr/lib/*/libsfml-graphics.so.$LINIA.*) echo "== the game links $biblioteka" ;;
            *) echo "FAIL: the game links \"$biblioteka\", not the system'"'"'s SFML $LINIA"; exit 1 ;;
        esac
        cd /zelvon/budowa
        ctest -L "^(unit|okno)\$" -j "$JOBS" --output-on-failure
    '
}

testy() {
    korzenie
    zbuduj_i_testuj 2
    w_korzeniu "$budowa" bash -euo pipefail -c '
        cd /zelvon/budowa
        rm -rf /zelvon/deb
        cpack -G DEB -B /zelvon/deb >/zelvon/cpack.log 2>&1 || { cat /zelvon/cpack.log; exit 1; }
    '
    rm -rf "$deb_dir"
    mkdir -p "$deb_dir"
    cp "$budowa"/zelvon/deb/zelvon_*.deb "$deb_dir/"
    cp "$budowa/zelvon/budowa/tests/okno_gry" "$deb_dir/"
    local deb
    deb="$(cd "$budowa/zelvon/deb" && ls zelvon_*.deb)"
    # The package's fields, contents, desktop data and Debian 13's lintian.
    w_korzeniu "$budowa" env ZELVON_ETAPY=paczka ZELVON_DEB="/zelvon/deb/$deb" \
        bash /zelvon/zrodla/tests/paczka/sprawdz_paczke.sh /zelvon/budowa \
        /zelvon/budowa/tests/okno_gry "$(wersja_deb "$deb_dir/$deb")" 2.6
}

wersja_deb() {
    dpkg-deb -f "$1" Version
}

# --- The player's install -------------------------------------------------------------------------
instalacja() {
    local debs=("$deb_dir"/zelvon_*.deb)
    [ -f "${debs[0]}" ] || { komunikat "no package in $deb_dir: run testy first"; exit 1; }
    zrob_czysty
    # Fresh each time: the package goes into a root that has never seen it.
    rm -f "$gracz/.zelvon-pakiety"
    zrob_korzen "$gracz" "${pakiety_gracza[@]}"
    zamontuj "$gracz"
    mkdir -p "$gracz/zelvon/zrodla" "$gracz/zelvon/deb"
    mount --bind "$root/tests/paczka" "$gracz/zelvon/zrodla"
    mount -o remount,bind,ro "$gracz/zelvon/zrodla"
    cp "${debs[0]}" "$deb_dir/okno_gry" "$gracz/zelvon/deb/"
    chmod 755 "$gracz/zelvon" "$gracz/zelvon/deb"
    w_korzeniu "$gracz" env ZELVON_ETAPY=instalacja \
        ZELVON_DEB="/zelvon/deb/$(basename "${debs[0]}")" \
        bash /zelvon/zrodla/sprawdz_paczke.sh /nonexistent /zelvon/deb/okno_gry \
        "$(wersja_deb "${debs[0]}")" 2.6
    odmontuj_pod "$gracz"
    usun_korzen "$gracz"
}

# --- Debian testing: the portable game in a player's root ----------------------------------------
# Why the root test was skipped: the tests in the root skip for the same reason rather than try
# the archive again. Making the root anew starts by forgetting it.
pominiety="$katalog/pominiety"
korzen_testing() {
    zrob_czysty
    zrob_korzen "$wzor" "${pakiety_testing[@]}"
}

# The build root on testing, for the game built on testing's SFML 3: a copy of the player's
# root, whose packages it needs too, with the build's added.
korzen_testing_budowy() {
    korzen_testing
    zrob_korzen --budowy --z "$wzor" "$budowa" "${pakiety_budowy_sfml3[@]}"
}

# A fresh copy of the player's root with the tests' scripts mounted read-only at /zelvon/zrodla,
# and the driver and the file under test in /zelvon/gra.
gracz_testing() {
    local r="$gracz" plik
    korzen_testing
    usun_korzen "$r"
    cp -a --reflink=auto "$wzor" "$r"
    zamontuj "$r"
    mkdir -p "$r/zelvon/zrodla" "$r/zelvon/gra"
    mount --bind "$root/tests/paczka" "$r/zelvon/zrodla"
    mount -o remount,bind,ro "$r/zelvon/zrodla"
    for plik in "$@"; do
        cp "$plik" "$r/zelvon/gra/"
    done
    chmod 755 "$r/zelvon" "$r/zelvon/gra"
}

# The portable game's package or tarball played in a fresh copy: the step, the file, the driver.
testing() {
    local krok="$1" plik="$2" okno="$3"
    if [ -f "$pominiety" ]; then
        echo "SKIP: no testing root, $(cat "$pominiety")"
        exit 77
    fi
    [ -x "$okno" ] || { komunikat "$okno is not the built okno_gry"; exit 1; }
    [ -f "$plik" ] || { komunikat "no $plik: the portable build makes it"; exit 1; }
    case "$krok" in
        deb)
            gracz_testing "$plik" "$okno"
            w_korzeniu "$gracz" env ZELVON_ETAPY=instalacja \
                ZELVON_DEB="/zelvon/gra/$(basename "$plik")" \
                bash /zelvon/zrodla/sprawdz_paczke.sh /nonexistent /zelvon/gra/okno_gry \
                "$(wersja_deb "$plik")" static
            ;;
        folder | menu)
            gracz_testing "$plik" "$okno"
            w_korzeniu "$gracz" env ZELVON_ETAPY="$krok" \
                bash /zelvon/zrodla/sprawdz_folder.sh "/zelvon/gra/$(basename "$plik")" \
                /zelvon/gra/okno_gry
            ;;
    esac
    usun_korzen "$gracz"
}

# The window tests, run here against the tarball's game in a fresh copy of the root: the game
# runs in a chroot, the tests outside it, on their own Xvfb (reached through its abstract socket,
# which a chroot shares). Their directories are made under the root's /tmp, and inside the root
# the root's own path leads back to / , so a path the tests give the game means the same on
# both sides. Taken by hand, not by the test command: it is the whole window suite once more.
okna_testing() {
    local tar="$1" testy="$2" folder gra
    [ -f "$tar" ] || { komunikat "no $tar: the portable build makes it"; exit 1; }
    gracz_testing
    tar -xzf "$tar" -C "$gracz/zelvon/gra" --no-same-owner
    folder="$(tar -tzf "$tar" | sed -n '1s|/.*||p')"
    mkdir -p "$gracz$(dirname "$gracz")"
    ln -s / "$gracz$gracz"
    gra="$katalog/gra-w-korzeniu"
    {
        echo '#!/bin/sh'
        echo '# The game in the testing root, started in the directory it is started from.'
        printf 'exec chroot %q /usr/bin/env --chdir="$PWD" %q "$@"\n' \
            "$gracz" "/zelvon/gra/$folder/zelvon"
    } >"$gra"
    chmod 755 "$gra"
    (cd "$gracz/tmp" && TMPDIR="$gracz/tmp" ZELVON_GRA="$gra" "$testy") &
    wait $! || { usun_korzen "$gracz"; exit 1; }
    usun_korzen "$gracz"
}

bezwzgledna() {
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# One block, read whole before it runs: the script may be edited while a long run is going.
{
    # One run at a time in a directory: the test command makes the roots in the background, and
    # its tests may start before that is done; they wait here and find the root made.
    exec 9>>"$katalog/zamek"
    flock 9
    case "$polecenie" in
        korzen) korzenie ;;
        zbuduj)
            korzenie
            zbuduj_i_testuj 2 bez-testow
            ;;
        testy) testy ;;
        instalacja) instalacja ;;
        paczka)
            [ $# -eq 3 ] || uzycie
            testy
            mkdir -p "$3"
            cp "$deb_dir"/zelvon_*.deb "$3/"
            ;;
        korzen-testing)
            rm -f "$pominiety"
            korzen_testing
            korzen_testing_budowy
            ;;
        testing-zbuduj | testing-sfml3)
            if [ "$polecenie" = testing-zbuduj ]; then
                rm -f "$pominiety"
                korzen_testing
            elif [ -f "$pominiety" ]; then
                echo "SKIP: no testing root, $(cat "$pominiety")"
                exit 77
            fi
            korzen_testing_budowy
            # The build and its tests use the build root alone: the players' roots' tests may
            # take the directory meanwhile, while a build ahead and the tests take turns in it.
            exec 7>>"$katalog/zamek-budowy"
            flock 7
            flock -u 9
            if [ "$polecenie" = testing-zbuduj ]; then
                zbuduj_i_testuj 3 bez-testow
            else
                zbuduj_i_testuj 3
            fi
            ;;
        testing-okna)
            [ $# -eq 4 ] || uzycie
            okna_testing "$(bezwzgledna "$3")" "$(bezwzgledna "$4")"
            ;;
        testing-deb | testing-folder | testing-menu)
            [ $# -eq 4 ] || uzycie
            testing "${polecenie#testing-}" "$(bezwzgledna "$3")" "$(bezwzgledna "$4")"
            ;;
        *) uzycie ;;
    esac
    exit
}
