#!/usr/bin/env bash
# The release files come out byte for byte the same when built again: the game, its Debian
# package, the Windows exe, zip and setup program, the portable game's tarball and its package are
# built a second time from a copy of the sources in other directories and compared with the first
# build's. The static dependencies of the first builds are reused (they are not release files), so
# the test costs one build of the game for each kind. The release's build information is then
# written for the first build's release files and checked, as a rebuild checks it, against this
# machine's packages and the second build's files (tools/wydanie/informacje.sh).
#   powtarzalnosc.sh SOURCE_DIR BUILD_DIR BUILD_TYPE [WINDOWS_BUILD_DIR [PORTABLE_BUILD_DIR]]
# An empty WINDOWS_BUILD_DIR leaves the Windows game out.
# On a mismatch it prints what differs: diffoscope's report when it is installed, else cmp's.
set -euo pipefail

zrodla="$1"
build="$2"
typ="$3"
windows="${4:-}"
przenosna="${5:-}"
jobs="$(nproc 2>/dev/null || echo 2)"
poczatek=$SECONDS

# Inside the build directory, so a failed run leaves its files where the build's are.
praca="$build/powtarzalnosc"
rm -rf "$praca"
mkdir -p "$praca/zrodla" "$praca/deb-1" "$praca/deb-2"

# The same release time for both: the one the first build's zip was packed with, else the one
# the build would take now (SOURCE_DATE_EPOCH or the commit's time).
if [ -n "$windows" ] && [ -f "$windows/czas_wydania.txt" ]; then
    cp "$windows/czas_wydania.txt" "$praca/czas"
elif [ -n "$przenosna" ] && [ -f "$przenosna/czas_wydania.txt" ]; then
    cp "$przenosna/czas_wydania.txt" "$praca/czas"
else
    cmake -DZRODLA="$zrodla" -DPLIK="$praca/czas" -P "$zrodla/tools/wydanie/czas_wydania.cmake"
fi
SOURCE_DATE_EPOCH="$(cat "$praca/czas")"
export SOURCE_DATE_EPOCH

# The sources as they stand, committed or not, in a directory of another name and length.
if git -C "$zrodla" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$zrodla" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$praca/zrodla"
else
    (cd "$zrodla" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$praca/zrodla"
fi
kopia="$praca/zrodla"

pary=()  # first build's file, second build's file

# The three kinds are built side by side: each spends much of its time in one process
# (configuring, packing, the setup program's compiler), which the others' compilers fill.
# Their output follows, whole, in this order.
budowy=()
echo "== the game and its Debian package" >"$praca/linux.out"
(
    cmake -S "$kopia" -B "$praca/linux" -DCMAKE_BUILD_TYPE="$typ" -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$praca/linux" -j "$jobs" >"$praca/linux.log" 2>&1 ||
        { cat "$praca/linux.log"; exit 1; }
    for n in 1 2; do
        if [ "$n" = 1 ]; then z="$build"; else z="$praca/linux"; fi
        (cd "$praca/deb-$n" && cpack -G DEB --config "$z/CPackConfig.cmake" -B "$praca/deb-$n") \
            >"$praca/cpack-$n.log" 2>&1 || { cat "$praca/cpack-$n.log"; exit 1; }
    done
) >>"$praca/linux.out" 2>&1 &
budowy+=($!)
# A static game built again from the copy, in the background, by tools/KIND/zbuduj.sh on the
# dependencies its first build (FIRST) made, with the build script's ARGUMENTS:
#   statyczna KIND FIRST TITLE [ARGUMENTS...]
statyczna() {
    local rodzaj="$1" pierwsza="$2"
    echo "== $3" >"$praca/$rodzaj.out"
    ZELVON_ZALEZNOSCI="$(cat "$pierwsza/zalezosci-katalog")" \
        "$kopia/tools/$rodzaj/zbuduj.sh" "$praca/$rodzaj" "${@:4}" >"$praca/$rodzaj.log" 2>&1 ||
        { cat "$praca/$rodzaj.log"; exit 1; } >>"$praca/$rodzaj.out" 2>&1 &
    budowy+=($!)
}
if [ -n "$windows" ]; then
    # Only the release files: the programs of the Windows tests are not compared.
    statyczna windows "$windows" "the Windows game, its zip and its setup program" wydanie
fi
if [ -n "$przenosna" ]; then
    statyczna przenosna "$przenosna" "the portable Linux game's tarball and its Debian package"
fi
nieudane=0
for b in "${budowy[@]}"; do
    wait "$b" || nieudane=1
done
for rodzaj in linux windows przenosna; do
    [ ! -f "$praca/$rodzaj.out" ] || cat "$praca/$rodzaj.out"
done
[ "$nieudane" -eq 0 ] || exit 1

pary+=("$build/zelvon" "$praca/linux/zelvon")
debs=("$praca"/deb-1/zelvon_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no package"; cat "$praca/cpack-1.log"; exit 1; }
pary+=("${debs[0]}" "$praca/deb-2/$(basename "${debs[0]}")")
if [ -n "$windows" ]; then
    pary+=("$windows/zelvon.exe" "$praca/windows/zelvon.exe")
    zipy=("$windows"/zelvon-*-win64.zip)
    pary+=("${zipy[0]}" "$praca/windows/$(basename "${zipy[0]}")")
    setupy=("$windows"/zelvon-*-win64-setup.exe)
    pary+=("${setupy[0]}" "$praca/windows/$(basename "${setupy[0]}")")
fi
if [ -n "$przenosna" ]; then
    for plik in "$przenosna"/zelvon-*-linux-x86_64.tar.gz "$przenosna"/zelvon_*_amd64.deb; do
        pary+=("$plik" "$praca/przenosna/$(basename "$plik")")
    done
fi

echo "== comparing"
rozne=0
for ((i = 0; i < ${#pary[@]}; i += 2)); do
    pierwszy="${pary[i]}"
    drugi="${pary[i + 1]}"
    if [ ! -f "$drugi" ]; then
        echo "FAIL: the second build made no $(basename "$drugi")"
        rozne=1
    elif cmp -s "$pierwszy" "$drugi"; then
        echo "same: $(basename "$pierwszy") ($(stat -c %s "$pierwszy") bytes)"
    else
        echo "FAIL: $pierwszy and $drugi differ"
        rozne=1
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope --text - --max-text-report-size 200000 "$pierwszy" "$drugi" || true
        else
            cmp -l "$pierwszy" "$drugi" | head -n 40 || true
        fi
    fi
done
[ "$rozne" -eq 0 ] || exit 1

echo "== the build information of the first build's release files, against the second build"
mkdir -p "$praca/pierwsze" "$praca/drugie"
for ((i = 0; i < ${#pary[@]}; i += 2)); do
    case "$(basename "${pary[i]}")" in
        zelvon[-_]*)
            cp "${pary[i]}" "$praca/pierwsze/"
            cp "${pary[i + 1]}" "$praca/drugie/"
            ;;
    esac
done
wersja="$(sed -n 's/^project(zelvon VERSION \([0-9.]*\) .*/\1/p' "$zrodla/CMakeLists.txt")"
commit="$(git -C "$zrodla" rev-parse HEAD 2>/dev/null || echo unknown)"
prefiksy=()
[ -z "$windows" ] || prefiksy+=(--windows "$(cat "$windows/zalezosci-katalog")/windows/prefiks")
[ -z "$przenosna" ] || prefiksy+=(--linux "$(cat "$przenosna/zalezosci-katalog")/linux/prefiks")
informacje="$praca/pierwsze/zelvon-$wersja.buildinfo"
bash "$zrodla/tools/wydanie/informacje.sh" zapisz "$informacje" "$praca/pierwsze" "$commit" \
    "$wersja" "$SOURCE_DATE_EPOCH" "${prefiksy[@]}"
if ! bash "$zrodla/tools/wydanie/informacje.sh" sprawdz "$informacje" "$praca/drugie"; then
    echo "FAIL: the build information does not check against this machine and the second build"
    exit 1
fi
echo "reproduced in $((SECONDS - poczatek)) s"
rm -rf "$praca"
