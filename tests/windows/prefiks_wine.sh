#!/usr/bin/env bash
# The throwaway wine prefix the Windows game's window tests share, made once a test run:
#   prefiks_wine.sh start  DIR   a fresh prefix in DIR, and its wine server kept running
#   prefiks_wine.sh koniec DIR   the server stopped and DIR removed
set -euo pipefail

krok="$1"
export WINEPREFIX="$2"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts in a prefix that lives for one run.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Made without a display: the tests' own X servers come and go with each test program.
unset DISPLAY WAYLAND_DISPLAY

case "$krok" in
    start)
        if [ -d "$WINEPREFIX" ]; then
            wineserver -k >/dev/null 2>&1 || true
            rm -rf "$WINEPREFIX"
        fi
        mkdir -p "$(dirname "$WINEPREFIX")"
        start=$SECONDS
        wineboot -i >/dev/null 2>&1
        wineserver -w
        # One server for the whole run, outside any test's process group, which the harness
        # kills with the game; it goes by itself a minute after its last client.
        setsid wineserver -p60 </dev/null >/dev/null 2>&1
        echo "wine prefix ready in $((SECONDS - start)) s: $WINEPREFIX"
        ;;
    koniec)
        if [ -d "$WINEPREFIX" ]; then
            wineserver -k >/dev/null 2>&1 || true
            wineserver -w >/dev/null 2>&1 || true
            rm -rf "$WINEPREFIX"
        fi
        ;;
    *)
        echo "usage: prefiks_wine.sh start|koniec DIR" >&2
        exit 2
        ;;
esac
