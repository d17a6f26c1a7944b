#!/usr/bin/env bash
# Bounded fuzzing of the records loader, for ctest:
#   uruchom.sh <fuzz_rekordy> <seed corpus> <directory for crash artifacts>
# First each huge input, made here rather than committed, runs once whole; then libFuzzer mutates
# a copy of the seed corpus (the committed one never grows) for a million runs or
# ZELVON_FUZZ_SEKUNDY seconds, whichever ends first: 30 in the test command, 120 for the full
# run. Any failed check, crash or sanitizer report ends it with a non-zero status and leaves the
# input in the artifact directory.
set -euo pipefail

fuzzer=$1
korpus=$2
artefakty=$3

praca="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-fuzz-XXXXXX")"
trap 'rm -rf "$praca"' EXIT
mkdir -p "$artefakty" "$praca/korpus" "$praca/ogromne"
cp "$korpus"/* "$praca/korpus/"

# About 8 MB each: far past the records file's size cap, which none of them may get through, and
# past any buffer the streams keep and past int in every way a number can be.
mb8=8000000
ogromne="$praca/ogromne"
powtorz() { # text, bytes
    yes -- "$1" | tr -d '\n' | head -c "$2" || true
}
{ printf '1\n2\n3\n4\n5\n'; powtorz 'x9 -7' "$mb8"; } >"$ogromne/piec_linii_potem_smieci"
powtorz 9 "$mb8" >"$ogromne/jedna_dluga_liczba"
{ printf -- '-'; powtorz 0 "$mb8"; printf '42\n7\n'; } >"$ogromne/zera_wiodace"
{ powtorz $' \t\r\n\v\f' "$mb8"; printf '11 22 33 44 55'; } >"$ogromne/same_biale_znaki"
powtorz $'123456\r\n' "$mb8" >"$ogromne/wiele_linii"
ls -l "$ogromne"

# Every input is also saved as a record, and a save ends in fsync: about 10 ms on a disk, which
# holds the fuzzer to 90 runs a second, and nothing on tmpfs. The fuzz target makes its working
# directory under TMPDIR.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
"$fuzzer" -rss_limit_mb=4096 -artifact_prefix="$artefakty/" "$ogromne"/*

"$fuzzer" -runs=1000000 -max_total_time="${ZELVON_FUZZ_SEKUNDY:-30}" -max_len=4096 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artefakty/" "$praca/korpus"
