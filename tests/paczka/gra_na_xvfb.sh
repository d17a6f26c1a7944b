# The game on a private Xvfb, for the scripts that check how a player starts it: sourced, with
# $praca (a work directory) and $okno_gry (tests/paczka/okno_gry) set; xvfb_pid and gra_pid name
# what the sourcing script's cleanup must stop.
# shellcheck shell=bash disable=SC2034,SC2154
xvfb_pid=""
gra_pid=""

# Starts Xvfb and points DISPLAY at it.
uruchom_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$praca/ekran" 2>"$praca/xvfb.log" &
    xvfb_pid=$!
    local numer _
    for _ in $(seq 300); do
        grep -q '^[0-9]' "$praca/ekran" 2>/dev/null && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    numer="$(head -n1 "$praca/ekran" 2>/dev/null || true)"
    [ -n "$numer" ] || { echo "FAIL: Xvfb did not start:"; cat "$praca/xvfb.log"; exit 1; }
    export DISPLAY=":$numer"
}

zatrzymaj_xvfb() {
    kill -TERM "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# zagraj DIR CLASS COMMAND...: starts the game with COMMAND from DIR, waits for its window (of
# WM_CLASS class CLASS unless that is empty), closes it as a window manager's close button does
# and checks it ended with 0.
zagraj() {
    local katalog="$1" klasa="$2"
    shift 2
    (cd "$katalog" && exec "$@") >"$praca/gra.log" 2>&1 &
    gra_pid=$!
    if ! "$okno_gry" 30 ${klasa:+"$klasa"}; then
        echo "game output:"
        cat "$praca/gra.log"
        exit 1
    fi
    for _ in $(seq 150); do
        kill -0 "$gra_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$gra_pid" 2>/dev/null; then
        echo "FAIL: the game did not end within 15 s of WM_DELETE_WINDOW"
        exit 1
    fi
    local kod_gry=0
    wait "$gra_pid" || kod_gry=$?
    gra_pid=""
    if [ "$kod_gry" -ne 0 ]; then
        echo "FAIL: the game ended with $kod_gry; its output:"
        cat "$praca/gra.log"
        exit 1
    fi
}

# Records of -1 are beaten by the score of 0 the window is closed with: the game rewrites the
# slot of its 5 colours, which shows both where it read the records and where it wrote them.
rekordy_przed=$'-1\n-1\n-1\n-1\n-1'
rekordy_po=$'-1\n-1\n0\n-1\n-1'
sprawdz_rekordy() {
    [ -f "$1" ] || { echo "FAIL: $2: no $1"; exit 1; }
    [ "$(cat "$1")" = "$rekordy_po" ] ||
        { echo "FAIL: $2: $1 holds '$(tr '\n' ' ' <"$1")', not the beaten record"; exit 1; }
}
