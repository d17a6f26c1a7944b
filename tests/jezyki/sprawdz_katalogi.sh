#!/usr/bin/env bash
# The translations' own checks: sprawdz_katalogi.sh check SOURCE_DIR runs msgfmt --check on every
# po/*.po; sprawdz_katalogi.sh template SOURCE_DIR makes the template from the sources again and
# compares it with po/zelvon.pot, so a text added or changed without its entry fails.
set -euo pipefail

tryb="$1"
zrodla="$2"
case "$tryb" in
    check)
        bledy=0
        for po in "$zrodla"/po/*.po; do
            msgfmt --check -o /dev/null "$po" || { echo "FAIL: $po"; bledy=1; }
        done
        exit "$bledy"
        ;;
    template)
        nowy="$(mktemp)"
        trap 'rm -f "$nowy"' EXIT
        bash "$zrodla/tools/tlumaczenia/szablon.sh" "$zrodla" "$nowy"
        if ! diff -u "$zrodla/po/zelvon.pot" "$nowy"; then
            echo "FAIL: po/zelvon.pot is not what the sources give;" \
                "tools/tlumaczenia/szablon.sh . po/zelvon.pot makes it again"
            exit 1
        fi
        ;;
    *)
        echo "usage: $0 check|template SOURCE_DIR" >&2
        exit 2
        ;;
esac
