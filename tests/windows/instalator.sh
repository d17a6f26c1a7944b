#!/usr/bin/env bash
# The setup program as a player meets it, in the run's wine prefix, silent (/S):
#   instalator.sh instaluj PREFIX SETUP VERSION SKROT
#       installs; checks the program's files, the two Start-menu shortcuts, the game and the
#       game with colour marks (their targets, working directories, icons and arguments, read by
#       lnkinfo) and the Apps & features entry; writes the shortcuts' target and working
#       directory as Unix paths and the second one's arguments, one a line, to SKROT, for the
#       window tests that start the game the way Explorer starts the shortcuts.
#   instalator.sh ponownie PREFIX SETUP VERSION
#       installs again over the installed copy, then uninstalls: the program, the shortcut and
#       the entry go; %APPDATA%\Zelvon\wyniki.dat, the player's records, stays as it was.
# Exits 77 (skipped) when lnkinfo is missing.
set -euo pipefail

krok="$1"
export WINEPREFIX="$2"
setup="$3"
wersja="$4"
# No winemenubuilder while the setup program runs: it would copy the Start-menu shortcuts the setup
# makes into the menu of whoever runs the tests (~/.local/share/applications/wine).
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Nothing of a silent install needs a display. The wine processes started without one (its
# desktop among them) end with the script: left running, they would serve the next test's game,
# whose window then gets no OpenGL context.
unset DISPLAY WAYLAND_DISPLAY
zatrzymaj_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}
komunikaty_reg="$(mktemp)"
trap 'zatrzymaj_wine; rm -f "$komunikaty_reg"' EXIT

if ! command -v lnkinfo >/dev/null 2>&1; then
    echo "SKIP: lnkinfo not installed (tools/zelvon-dev test installs liblnk-utils)"
    exit 77
fi
if [ ! -f "$setup" ]; then
    echo "FAIL: no $setup (tools/zelvon-dev windows builds it)"
    exit 1
fi

bledy=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}
koniec() {
    if [ "$bledy" -ne 0 ]; then
        echo "$bledy check(s) failed"
        exit 1
    fi
    echo "ok: $krok"
}

# A folder as wine names it for this prefix's user, and the same as a Unix path.
folder_windows() {
    wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
unix() {
    winepath -u "$1" 2>/dev/null | tr -d '\r'
}
appdata_w="$(folder_windows APPDATA)"
program_w="$(folder_windows LOCALAPPDATA)\\Programs\\Zelvon"
program="$(unix "$program_w")"
dane="$(unix "$appdata_w\\Zelvon")"
skrot="$(unix "$appdata_w\\Microsoft\\Windows\\Start Menu\\Programs\\Zelvon.lnk")"
skrot_znakow="$(unix "$appdata_w\\Microsoft\\Windows\\Start Menu\\Programs\\Zelvon (colour marks).lnk")"
klucz='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvon'

# Runs an NSIS program and waits for every process it leaves: an uninstaller copies itself to
# the temporary folder, starts the copy and ends at once.
uruchom() {
    local start=$SECONDS
    wine "$@" >/dev/null 2>&1 || blad "$(basename "$1") $2 ended with status $?"
    wineserver -w
    echo "$(basename "$1") $2: $((SECONDS - start)) s"
}

instaluj() {
    uruchom "$setup" /S
}

# The Apps & features entry as `reg query` lists it, read once after each install or uninstall,
# so that a failure shows the very text that was checked; `wpis_stan` says whether the key is
# there (jest), missing (brak), or reg could not tell. reg is asked again only when it fails for
# another reason than a missing key: once in many runs on a loaded machine, the first query
# after an install found no DisplayName and a second one found it. What it said is shown.
wpis=""
wpis_stan=""
czytaj_wpis() {
    local proba stan
    for proba in 1 2 3; do
        stan=0
        wpis="$(LC_ALL=C wine reg query "$klucz" 2>"$komunikaty_reg" | tr -d '\r')" || stan=$?
        if [ "$stan" -eq 0 ]; then
            wpis_stan=jest
            return
        fi
        # wine's reg says so on its standard output.
        if grep -q "Unable to find the specified registry key" - "$komunikaty_reg" <<<"$wpis"; then
            wpis_stan=brak
            return
        fi
        echo "note: reg query (try $proba) ended with status $stan:" \
            "$(tr -d '\r' <"$komunikaty_reg" | head -c 300)" "$(head -c 300 <<<"$wpis")"
    done
    wpis_stan="reg failed"
}
# One value of the entry: "TYPE DATA".
wartosc() {
    awk -v nazwa="$1" '$1 == nazwa { $1 = ""; sub(/^ /, ""); print }' <<<"$wpis"
}

# Given a file, writes the shortcut's target and working directory into it, and the second
# shortcut's command-line arguments.
sprawdz_instalacje() {
    local plik zapisz_skrot="${1:-}"
    for plik in zelvon.exe README.txt LICENSE.txt LiberationSans-LICENSE.txt \
        THIRD-PARTY-NOTICES.txt uninstall.exe; do
        [ -s "$program/$plik" ] || blad "no $plik in $program"
    done
    # The notices of what is linked into the exe, as the build made them for it.
    if [ -f "$program/THIRD-PARTY-NOTICES.txt" ]; then
        cmp -s "$program/THIRD-PARTY-NOTICES.txt" "$(dirname "$setup")/gracz/THIRD-PARTY-NOTICES.txt" ||
            blad "the installed THIRD-PARTY-NOTICES.txt is not the one built for the exe"
    fi
    if [ -f "$program/zelvon.exe" ]; then
        cmp -s "$program/zelvon.exe" "$(dirname "$setup")/zelvon.exe" ||
            blad "the installed zelvon.exe is not the one built"
    fi
    # Read in Notepad: every line ends in CR LF.
    if [ -f "$program/README.txt" ] &&
        { [ "$(grep -c $'\r$' "$program/README.txt")" -ne "$(wc -l <"$program/README.txt")" ] ||
            ! grep -q "Zelvon $wersja" "$program/README.txt"; }; then
        blad "README.txt is not the player's read-me of $wersja in CR LF"
    fi
    [ -d "$dane" ] || blad "no records folder $dane"

    # The game's shortcut, and the second one, the game with colour marks: both start the
    # installed game in the records folder, the second with --znaki.
    local lnk argumenty=() opis cel katalog ikona opis_skrotu
    for lnk in "$skrot" "$skrot_znakow"; do
        if [ ! -f "$lnk" ]; then
            blad "no Start-menu shortcut $lnk"
            continue
        fi
        opis="$(lnkinfo "$lnk" 2>&1 | tr -d '\r')"
        cel="$(sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' <<<"$opis")"
        katalog="$(sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' <<<"$opis")"
        ikona="$(sed -n 's/^[[:space:]]*Icon location[[:space:]]*: //p' <<<"$opis")"
        argumenty+=("$(sed -n 's/^[[:space:]]*Command line arguments[[:space:]]*: //p' <<<"$opis")")
        [ "${cel,,}" = "${program_w,,}\\zelvon.exe" ] ||
            blad "the shortcut starts '$cel', not $program_w\\zelvon.exe"$'\n'"$opis"
        [ "${katalog,,}" = "${appdata_w,,}\\zelvon" ] ||
            blad "the shortcut starts in '$katalog', not $appdata_w\\Zelvon"$'\n'"$opis"
        [ "${ikona,,}" = "${program_w,,}\\zelvon.exe" ] ||
            blad "the shortcut's icon is '$ikona', not the game's"$'\n'"$opis"
        # Its description is the game's string 100, which Windows gives in the UI language.
        opis_skrotu="$(sed -n 's/^[[:space:]]*Description[[:space:]]*: //p' <<<"$opis")"
        [ "${opis_skrotu,,}" = "@${program_w,,}\\zelvon.exe,-100" ] ||
            blad "the shortcut's description is '$opis_skrotu', not the game's string 100"$'\n'"$opis"
    done
    [ "${argumenty[0]:-}" = "" ] || blad "the game's shortcut gives it '${argumenty[0]}'"
    [ "${argumenty[1]:-}" = "--znaki" ] ||
        blad "the colour marks' shortcut gives the game '${argumenty[1]:-}', not --znaki"
    if [ -n "$zapisz_skrot" ] && [ -n "${cel:-}" ]; then
        printf '%s\n%s\n%s\n' "$(unix "$cel")" "$(unix "$katalog")" "${argumenty[1]:-}" \
            >"$zapisz_skrot"
    fi

    local oczekiwane=(
        "DisplayName|REG_SZ Zelvon"
        "DisplayVersion|REG_SZ $wersja"
        "Publisher|REG_SZ Zespol Zelvon"
        "DisplayIcon|REG_SZ $program_w\\zelvon.exe,0"
        "InstallLocation|REG_SZ $program_w"
        "UninstallString|REG_SZ \"$program_w\\uninstall.exe\""
        "QuietUninstallString|REG_SZ \"$program_w\\uninstall.exe\" /S"
        "NoModify|REG_DWORD 0x1"
        "NoRepair|REG_DWORD 0x1"
    )
    local para nazwa zle=0
    czytaj_wpis
    [ "$wpis_stan" = jest ] || blad "the Apps & features entry: $wpis_stan"
    for para in "${oczekiwane[@]}"; do
        nazwa="${para%%|*}"
        if [ "$(wartosc "$nazwa")" != "$(tr -s ' ' <<<"${para#*|}")" ]; then
            blad "$nazwa is '$(wartosc "$nazwa")', not '${para#*|}'"
            zle=1
        fi
    done
    [ "$zle" -eq 0 ] || echo "the entry as reg listed it:"$'\n'"$wpis"
    # In KiB: the program's folder, give or take a block per file.
    local rozmiar kib
    rozmiar="$(wartosc EstimatedSize)"
    kib=$(($(du -s --apparent-size -B1 "$program" | cut -f1) / 1024))
    if [[ "$rozmiar" != "REG_DWORD 0x"* ]] ||
        [ $((${rozmiar#REG_DWORD })) -lt $((kib - 8)) ] ||
        [ $((${rozmiar#REG_DWORD })) -gt $((kib + 8)) ]; then
        blad "EstimatedSize is '$rozmiar', the folder holds $kib KiB"
    fi
}

case "$krok" in
    instaluj)
        [ ! -e "$program" ] || blad "$program exists before the install"
        instaluj
        sprawdz_instalacje "${5:?SKROT}"
        ;;
    ponownie)
        [ -f "$program/zelvon.exe" ] || blad "nothing installed to install over"
        # The player's records, as the game left them, or as a player would have them.
        if [ ! -f "$dane/wyniki.dat" ]; then
            printf '1\r\n2\r\n3\r\n4\r\n5\r\n' >"$dane/wyniki.dat"
        fi
        rekordy="$(cat "$dane/wyniki.dat")"
        instaluj
        sprawdz_instalacje
        [ "$(cat "$dane/wyniki.dat" 2>/dev/null)" = "$rekordy" ] ||
            blad "installing again changed the records"

        # What Apps & features runs for a silent uninstall.
        uruchom "$program/uninstall.exe" /S
        [ ! -e "$program" ] || blad "the program's folder stays: $(ls -A "$program")"
        [ ! -e "$skrot" ] || blad "the Start-menu shortcut stays"
        [ ! -e "$skrot_znakow" ] || blad "the colour marks' Start-menu shortcut stays"
        czytaj_wpis
        [ "$wpis_stan" = brak ] || blad "the Apps & features entry after the uninstall: $wpis_stan"
        [ "$(cat "$dane/wyniki.dat" 2>/dev/null)" = "$rekordy" ] ||
            blad "uninstalling took or changed the records in $dane"
        ;;
    *)
        echo "usage: instalator.sh instaluj|ponownie PREFIX SETUP VERSION [SKROT]" >&2
        exit 2
        ;;
esac
koniec
