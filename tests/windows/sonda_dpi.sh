#!/usr/bin/env bash
# The game's manifest as Windows' loader reads it: sonda_dpi.exe, which carries the game's
# resources, prints the DPI settings of its activation context and the awareness it gets with an
# SFML window open. The settings must say "per-monitor aware", so that Windows stretches nothing
# and the game scales itself to each monitor's DPI.
#   sonda_dpi.sh PREFIX SONDA_EXE
# The awareness itself is only printed: wine 8 runs every process per-monitor aware, whatever
# its manifest or SFML ask for, and reports so.
set -euo pipefail

export WINEPREFIX="$1"
sonda="$2"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$sonda" ]; then
    echo "FAIL: no $sonda (tools/zelvon-dev windows builds it)"
    exit 1
fi
# A private X server for the window; wine's processes end before it does.
wynik="$(xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
    'timeout 120 wine "$1"; kod=$?; wineserver -k; wineserver -w; exit $kod' _ "$sonda" 2>/dev/null |
    tr -d '\r')" || {
    echo "FAIL: the probe ended with status $?"
    echo "$wynik"
    exit 1
}
echo "$wynik"
if ! grep -qx "manifest: dpiAware=true/pm dpiAwareness=PerMonitorV2, PerMonitor" <<<"$wynik"; then
    echo "FAIL: the loader did not read 'per-monitor aware' from the manifest"
    exit 1
fi
if ! grep -q "^with the window: " <<<"$wynik"; then
    echo "FAIL: the probe opened no window"
    exit 1
fi
