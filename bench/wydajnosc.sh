#!/usr/bin/env bash
# The running game against a bare SFML window of the same size and frame rate (bazowe_okno):
# CPU while idle, CPU with the flashlight on (game only) and the pointer still, then with the
# pointer moving across the board, peak resident memory and the time from start to the window
# being mapped, then the ratios and the targets:
#   idle CPU at most 1.3 times the baseline's, and so the flashlight's with the pointer still;
#   peak memory at most the baseline's + 20 MB. The moving pointer's figure is one to read.
# Then the same at the scales a desktop at 150 % and 200 % gives the window (ZELVON_SCALE=1.5
# and 2: 1200x900 and 1600x1200), beside a bare window of that size and the game at 800x600:
# what a scaled window costs. Those are figures to read; no target applies to them.
# Beside them, the Windows game under wine when it has been built (tools/zelvon-dev windows) and
# wine is installed: its start-up, idle CPU (the game's process and the wineserver), peak memory
# and the exe's size, then its idle CPU and memory at ZELVON_SCALE=2 (1600x1200, a monitor of
# 192 DPI) beside those at 1. Those are figures to read; no target applies to them.
#
#   bench/wydajnosc.sh [BUILD_DIR [WINDOWS_EXE]]
#     (defaults build/ and build-windows/zelvon.exe; builds what it runs but the Windows game)
#
# Everything runs under a private Xvfb, one program at a time so neither takes CPU from the
# other; with software OpenGL the drawing happens inside the program itself, so its own
# utime+stime holds it. The X server's share is printed beside it: with no GPU every frame is
# copied into the server, which is paid once per frame whatever is drawn.
# Exit status: 0 all targets met, 1 a target missed, 2 the measurement itself failed.
# ZELVON_OKRES sets the seconds per CPU measurement (default 10).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
okres="${ZELVON_OKRES:-10}"
exe="${2:-$root/build-windows/zelvon.exe}"
starty=3  # launches per program; the median start-up time is reported

cmake --build "$build" --target zelvon bazowe_okno okno_x >/dev/null
gra="$build/zelvon"
baza="$build/bench/bazowe_okno"
okno_x="$build/bench/okno_x"

robocze="$(mktemp -d "${TMPDIR:-/tmp}/zelvon-wydajnosc-XXXXXX")"
xvfb_pid=""
program_pid=""
wine_gotowe=""
sprzatnij() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$wine_gotowe" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$robocze"
}
trap sprzatnij EXIT

blad() {
    echo "wydajnosc.sh: $*" >&2
    exit 2
}

# The server writes its display number to the descriptor once it accepts connections.
# -noreset: a server resetting as one program quits could refuse the next one's connection.
# Large enough for the game at twice its size.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp -noreset 3>"$robocze/ekran" \
    2>"$robocze/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$robocze/ekran" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || blad "Xvfb did not start: $(cat "$robocze/xvfb.log")"
    sleep 0.1
done
[ -s "$robocze/ekran" ] || blad "Xvfb gave no display number"
DISPLAY=":$(head -n1 "$robocze/ekran")"
export DISPLAY

hz="$(getconf CLK_TCK)"

# utime + stime of a process, all its threads included, in clock ticks. The command name
# may hold spaces, so the fields are counted from the last ')'.
takty() {
    local stat
    stat="$(cat "/proc/$1/stat")" || return 1
    stat="${stat##*) }"
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# The CPU share, in per cent of one core, of the program and of the X server over $okres s,
# and of one more process when its pid is given (the wineserver). Sets udzial_programu,
# udzial_serwera and udzial_dodatkowego.
zmierz_cpu() {
    local pid=$1 dodatkowy=${2:-} t0 t1 p0 p1 s0 s1 d0=0 d1=0
    t0=$(date +%s%N)
    p0=$(takty "$pid")
    s0=$(takty "$xvfb_pid")
    if [ -n "$dodatkowy" ]; then d0=$(takty "$dodatkowy"); fi
    sleep "$okres"
    t1=$(date +%s%N)
    p1=$(takty "$pid") || blad "the program ended while being measured"
    s1=$(takty "$xvfb_pid")
    if [ -n "$dodatkowy" ]; then d1=$(takty "$dodatkowy"); fi
    udzial_dodatkowego=$(awk -v d=$((d1 - d0)) -v hz="$hz" -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.2f", 100 * d / hz / (ns / 1e9) }')
    udzial_programu=$(awk -v d=$((p1 - p0)) -v hz="$hz" -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.2f", 100 * d / hz / (ns / 1e9) }')
    udzial_serwera=$(awk -v d=$((s1 - s0)) -v hz="$hz" -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.2f", 100 * d / hz / (ns / 1e9) }')
}

# Starts a program in its own empty directory (the game keeps its records in the working
# directory) and waits for its window. Sets program_pid and czas_startu (ms).
#   uruchom TITLE COMMAND...    ("wine zelvon.exe" stays one process, the game's, from its start)
uruchom() {
    local tytul=$1 katalog t0 t1
    shift
    katalog="$(mktemp -d "$robocze/katalog-XXXXXX")"
    t0=$(date +%s%N)
    (cd "$katalog" && exec "$@") >"$katalog/wyjscie.log" 2>&1 &
    program_pid=$!
    t1=$("$okno_x" mapa "$tytul" 30) ||
        blad "no window from $*: $(cat "$katalog/wyjscie.log")"
    czas_startu=$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", ns / 1e6 }')
}

zatrzymaj() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

szczyt_pamieci() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

mediana() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Start-up several times, then idle CPU and memory on the last launch. Sets start_ms,
# cpu_bezczynny, serwer_bezczynny and, for the game, cpu_latarka and serwer_latarka (the
# pointer still) and cpu_ruch and serwer_ruch (the pointer moving across the board);
# pamiec_kb last, since the flashlight may raise it. EXTRA, when not empty, is a function
# printing the pid of one more process to measure while idle (the wineserver): dodatkowy_bezczynny.
#   zmierz TITLE FLASHLIGHT(tak|nie) EXTRA COMMAND...
zmierz() {
    local tytul=$1 latarka=$2 dodatkowy=$3 czasy=() i przed po
    shift 3
    for i in $(seq "$starty"); do
        uruchom "$tytul" "$@"
        czasy+=("$czas_startu")
        if [ "$i" -lt "$starty" ]; then
            zatrzymaj
        fi
    done
    start_ms=$(mediana "${czasy[@]}")
    sleep 2  # past the first frames
    local pid_dodatkowego=""
    if [ -n "$dodatkowy" ]; then
        pid_dodatkowego=$("$dodatkowy")
        [ -n "$pid_dodatkowego" ] || blad "no process for $dodatkowy"
    fi
    zmierz_cpu "$program_pid" "$pid_dodatkowego"
    cpu_bezczynny=$udzial_programu
    serwer_bezczynny=$udzial_serwera
    dodatkowy_bezczynny=$udzial_dodatkowego
    if [ "$latarka" = tak ]; then
        # A corner far from the pointer goes dark when the flashlight comes on. LATARKA is at
        # (87, 432) of the game's pixels, $skala window pixels each.
        przed=$("$okno_x" piksel "$tytul" 5 5)
        "$okno_x" klik "$tytul" "$(awk -v s="$skala" 'BEGIN { printf "%d", 87 * s }')" \
            "$(awk -v s="$skala" 'BEGIN { printf "%d", 432 * s }')"
        sleep 1
        po=$("$okno_x" piksel "$tytul" 5 5)
        awk -v a="$przed" -v b="$po" 'BEGIN { split(a, x); split(b, y);
            exit !(y[1] + y[2] + y[3] < (x[1] + x[2] + x[3]) / 2) }' ||
            blad "the flashlight did not come on (corner $przed before, $po after)"
        zmierz_cpu "$program_pid"
        cpu_latarka=$udzial_programu
        serwer_latarka=$udzial_serwera
        # Moves for a second longer than the measurement, which then sees them throughout.
        "$okno_x" ruch "$tytul" $((okres + 1)) &
        local ruch_pid=$!
        zmierz_cpu "$program_pid"
        cpu_ruch=$udzial_programu
        serwer_ruch=$udzial_serwera
        wait "$ruch_pid" || blad "the pointer could not be moved over the window"
    fi
    pamiec_kb=$(szczyt_pamieci "$program_pid")
    zatrzymaj
}

echo "Xvfb $DISPLAY, ${okres} s per CPU figure, median of $starty starts"
skala=1
zmierz "Zelvon baseline" nie "" "$baza"
b_start=$start_ms b_cpu=$cpu_bezczynny b_serwer=$serwer_bezczynny b_pam=$pamiec_kb
# The game at 800x600 whatever the desktop the script runs on may ask.
zmierz "Zelvon" tak "" env ZELVON_SCALE=1 "$gra"
g_start=$start_ms g_cpu=$cpu_bezczynny g_serwer=$serwer_bezczynny g_pam=$pamiec_kb
g_lat=$cpu_latarka g_lat_serwer=$serwer_latarka g_ruch=$cpu_ruch g_ruch_serwer=$serwer_ruch

# The scaled window: for each scale the bare window of its size, then the game.
skalowane=""
for skala in 1.5 2; do
    szerokosc=$(awk -v s="$skala" 'BEGIN { printf "%d", 800 * s }')
    wysokosc=$(awk -v s="$skala" 'BEGIN { printf "%d", 600 * s }')
    zmierz "Zelvon baseline" nie "" "$baza" "$szerokosc" "$wysokosc"
    skalowane+="$skala ${szerokosc}x$wysokosc $cpu_bezczynny $serwer_bezczynny"
    zmierz "Zelvon" tak "" env ZELVON_SCALE="$skala" "$gra"
    skalowane+=" $cpu_bezczynny $serwer_bezczynny $cpu_latarka $serwer_latarka $pamiec_kb $start_ms"
    skalowane+=" $cpu_ruch $serwer_ruch;"
done
skala=1

# The Windows game under wine, in a prefix of its own made first and not timed. The wineserver
# is kept running across the starts, as it is while a player's desktop has any wine program open;
# the figures are its CPU and the game's process, without wine's idle helper processes.
w_start="" w_cpu="" w_serwer="" w_wineserver="" w_pam="" w_rozmiar=""
w2_cpu="" w2_serwer="" w2_wineserver="" w2_pam=""
if [ ! -f "$exe" ]; then
    echo "wine: skipped, no $exe (tools/zelvon-dev windows builds it)"
elif ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
    echo "wine: skipped, wine is not installed"
else
    exe="$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")"
    export WINEPREFIX="$robocze/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine_gotowe=tak
    wineboot -i >/dev/null 2>&1 || blad "wineboot could not make the wine prefix"
    wineserver -w
    wineserver -p
    # The wineserver of this prefix, told from any other by its environment.
    pid_wineservera() {
        local p
        for p in /proc/[0-9]*; do
            [[ "$(cat "$p/comm" 2>/dev/null)" == wineserver* ]] || continue
            if tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
                echo "${p#/proc/}"
                return
            fi
        done
    }
    zmierz "Zelvon" nie pid_wineservera env ZELVON_SCALE=1 wine "$exe"
    w_start=$start_ms w_cpu=$cpu_bezczynny w_serwer=$serwer_bezczynny w_pam=$pamiec_kb
    w_wineserver=$dodatkowy_bezczynny
    w_rozmiar=$(stat -c %s "$exe")
    # At 200 %, as a monitor of 192 DPI gives it: 1600x1200.
    skala=2
    zmierz "Zelvon" nie pid_wineservera env ZELVON_SCALE=2 wine "$exe"
    skala=1
    w2_cpu=$cpu_bezczynny w2_serwer=$serwer_bezczynny w2_wineserver=$dodatkowy_bezczynny
    w2_pam=$pamiec_kb
fi

awk -v bs="$b_start" -v bc="$b_cpu" -v bx="$b_serwer" -v bp="$b_pam" \
    -v gs="$g_start" -v gc="$g_cpu" -v gx="$g_serwer" -v gp="$g_pam" \
    -v gl="$g_lat" -v glx="$g_lat_serwer" -v gr="$g_ruch" -v grx="$g_ruch_serwer" \
    -v ws="$w_start" -v wc="$w_cpu" -v wx="$w_serwer" -v wp="$w_pam" -v wsv="$w_wineserver" \
    -v wr="$w_rozmiar" -v skalowane="$skalowane" -v w2c="$w2_cpu" -v w2x="$w2_serwer" \
    -v w2s="$w2_wineserver" -v w2p="$w2_pam" '
function iloraz(a, b) { return a != "" && b > 0 ? sprintf("%.2f", a / b) : "-" }
function liczba(v, f) { return v != "" ? sprintf(f, v) : "-" }
# A row of the scaled table: the figure at 800x600, then field `pole` of the line of each scale
# (-1 and -2: idle and flashlight CPU of the game over those at 800x600; -3: memory in MB).
function skalowany(nazwa, pierwsza, pole,    i, p, v) {
    printf "\n%-22s %10s", nazwa, pole == -1 || pole == -2 ? "1.00" : sprintf("%.2f", pierwsza)
    for (i = 1; i <= k; ++i) {
        split(s[i], p, " ")
        if (pole == -1) { v = iloraz(p[5], gc) }
        else if (pole == -2) { v = iloraz(p[7], gl) }
        else if (pole == -3) { v = sprintf("%.1f", p[9] * mb) }
        else { v = sprintf("%.2f", p[pole]) }
        printf " %10s", v
    }
}
function wiersz(nazwa, b, g, w, f) {
    printf "%-22s %10s %10s %10s %10s %10s\n", nazwa, liczba(b, f), liczba(g, f), iloraz(g, b),
        liczba(w, f), iloraz(w, g)
}
BEGIN {
    mb = 1024 / 1e6  # VmHWM counts KiB
    printf "%-22s %10s %10s %10s %10s %10s\n", "", "baseline", "game", "game/base", "wine", "wine/game"
    wiersz("idle CPU %", bc, gc, wc, "%.2f")
    wiersz("wineserver idle CPU %", "", "", wsv, "%.2f")
    wiersz("flashlight CPU %", bc, gl, "", "%.2f")
    wiersz("flash., moving CPU %", "", gr, "", "%.2f")
    wiersz("X server idle CPU %", bx, gx, wx, "%.2f")
    wiersz("X server flash. CPU %", "", glx, "", "%.2f")
    wiersz("X server fl. moving %", "", grx, "", "%.2f")
    wiersz("peak memory MB", bp * mb, gp * mb, wp != "" ? wp * mb : "", "%.1f")
    wiersz("start to mapped ms", bs, gs, ws, "%.1f")
    wiersz("exe size MB", "", "", wr != "" ? wr / 1e6 : "", "%.2f")
    printf "%-22s %+10.1f\n", "memory over base MB", (gp - bp) * mb
    # The scaled window, one column a scale, beside the game at 800x600.
    n = split(skalowane, wiersze, ";")
    printf "\n%-22s %10s", "game at scale", "1"
    for (i = 1; i <= n; ++i) { if (split(wiersze[i], p, " ") >= 10) { k++; s[k] = wiersze[i];
        printf " %10s", p[1] } }
    printf "\n%-22s %10s", "window", "800x600"
    for (i = 1; i <= k; ++i) { split(s[i], p, " "); printf " %10s", p[2] }
    skalowany("baseline idle CPU %", bc, 3)
    skalowany("game idle CPU %", gc, 5)
    skalowany("game idle / scale 1", 1, -1)
    skalowany("flashlight CPU %", gl, 7)
    skalowany("flashlight / scale 1", 1, -2)
    skalowany("flash., moving CPU %", gr, 11)
    skalowany("X server idle CPU %", gx, 6)
    skalowany("X server flash. CPU %", glx, 8)
    skalowany("X server fl. moving %", grx, 12)
    skalowany("peak memory MB", gp * mb, -3)
    skalowany("start to mapped ms", gs, 10)
    printf "\n"
    # The Windows game under wine at 1600x1200 beside itself at 800x600.
    printf "\n%-22s %10s %10s %10s\n", "wine game at scale", "1", "2", "2/1"
    printf "%-22s %10s %10s %10s\n", "idle CPU %", liczba(wc, "%.2f"), liczba(w2c, "%.2f"),
        iloraz(w2c, wc)
    printf "%-22s %10s %10s %10s\n", "wineserver idle CPU %", liczba(wsv, "%.2f"),
        liczba(w2s, "%.2f"), iloraz(w2s, wsv)
    printf "%-22s %10s %10s %10s\n", "X server idle CPU %", liczba(wx, "%.2f"),
        liczba(w2x, "%.2f"), iloraz(w2x, wx)
    printf "%-22s %10s %10s %10s\n", "peak memory MB", wp != "" ? sprintf("%.1f", wp * mb) : "-",
        w2p != "" ? sprintf("%.1f", w2p * mb) : "-", iloraz(w2p, wp)
    chybione = 0
    if (gc <= 1.3 * bc) { print "idle CPU <= 1.3x baseline: met" }
    else { print "idle CPU <= 1.3x baseline: MISSED"; chybione = 1 }
    if (gl <= 1.3 * bc) { print "flashlight CPU, pointer still <= 1.3x baseline: met" }
    else { print "flashlight CPU, pointer still <= 1.3x baseline: MISSED"; chybione = 1 }
    if ((gp - bp) * mb <= 20) { print "peak memory <= baseline + 20 MB: met" }
    else { print "peak memory <= baseline + 20 MB: MISSED"; chybione = 1 }
    exit chybione
}'
