#!/usr/bin/env bash
# The throwaway wine prefix the Windows game's window tests share, made once a test run:
#   prefiks_wine.sh start  DIR   a fresh prefix in DIR (wineboot takes about 13 s and 700 MB)
#   prefiks_wine.sh koniec DIR   every wine process of it stopped and DIR removed
# Between the tests no wine process runs: each test program ends its own (harness/main_okna.cpp).
set -euo pipefail

krok="$1"
export WINEPREFIX="$2"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts in a prefix that lives for one run.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Made without a display: wine's desktop would stay on it for the programs started later.
unset DISPLAY WAYLAND_DISPLAY

zatrzymaj() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
}

case "$krok" in
    start)
        zatrzymaj
        mkdir -p "$WINEPREFIX"
        start=$SECONDS
        wineboot -i >/dev/null 2>&1
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w
        echo "wine prefix ready in $((SECONDS - start)) s: $WINEPREFIX"
        ;;
    koniec)
        zatrzymaj
        ;;
    *)
        echo "usage: prefiks_wine.sh start|koniec DIR" >&2
        exit 2
        ;;
esac
