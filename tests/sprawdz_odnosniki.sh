#!/usr/bin/env bash
# Names in the Markdown documents that must lead somewhere: every relative link, and every path
# of the repository in backquotes or in a code block, so that a file moved or renamed cannot
# leave a document naming where it was.
#   tests/sprawdz_odnosniki.sh SOURCE_DIR   (the unit-label test odnosniki runs it)
# A link is relative to its document; a path in code is from the top of the sources, and counts
# as one when it starts with one of the repository's top-level directories (src/, tools/, ...).
# Paths with a wildcard must match something; those with a placeholder (<version>, $PWD) are
# left alone.
# Every ZELVON_* name the tree uses (options, variables, definitions) has its line in
# docs/nazwy.md, and every name there is used by something other than the documents, so that
# a new option cannot go unexplained nor a removed one stay listed.
set -euo pipefail

zrodla="$(cd "${1:?usage: sprawdz_odnosniki.sh SOURCE_DIR}" && pwd)"
cd "$zrodla"

# The documents and the top-level directories: git's when the sources are a clone, so that build
# trees inside the sources (and the Markdown of the sources they fetch) are not taken for ours.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t dokumenty < <(git ls-files -- '*.md')
    mapfile -t katalogi < <(git ls-files | sed -n 's|^\([^/]*\)/.*|\1|p' | sort -u)
    mapfile -t pliki < <(git ls-files)
else
    mapfile -t dokumenty < <(find . \( -path './build*' -o -path ./.git \) -prune -o -name '*.md' -print | sed 's|^\./||')
    mapfile -t katalogi < <(find . -mindepth 1 -maxdepth 1 -type d ! -name 'build*' ! -name .git |
        sed 's|^\./||')
    mapfile -t pliki < <(find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print |
        sed 's|^\./||')
fi

bledy=0
sprawdzone=0
blad() {
    echo "FAIL: $*"
    bledy=$((bledy + 1))
}

# A path of the repository named in code: its first directory is one of ours.
sciezka_repozytorium() {
    local s="$1" k
    [[ "$s" == */* ]] || return 1
    for k in "${katalogi[@]}"; do
        [ "${s%%/*}" = "$k" ] && return 0
    done
    return 1
}

sprawdz_sciezke() {
    local miejsce="$1" s="$2"
    case "$s" in
        *'<'* | *'$'* | *'{'* | *'%'*) return ;;
    esac
    sprawdzone=$((sprawdzone + 1))
    if [[ "$s" == *[*?]* ]]; then
        compgen -G "$s" >/dev/null || blad "$miejsce: \`$s\` matches no file"
    elif [ ! -e "$s" ]; then
        blad "$miejsce: \`$s\` is not a file of the repository"
    fi
}

for dokument in "${dokumenty[@]}"; do
    katalog_dokumentu="$(dirname "$dokument")"
    # Links: [text](target) and ![alt](target), and reference definitions [name]: target.
    while IFS=: read -r nr cel; do
        cel="${cel#](}"
        cel="${cel%)}"
        cel="${cel#*]: }"
        cel="${cel%% *}"
        case "$cel" in
            '' | '#'* | [a-zA-Z]*:*) continue ;;
        esac
        cel="${cel%%#*}"
        sprawdzone=$((sprawdzone + 1))
        [ -e "$katalog_dokumentu/$cel" ] || blad "$dokument:$nr: the link $cel leads nowhere"
    done < <(grep -noE -e '\]\([^)]*\)' -e '^\[[^]]*\]: *[^ ]+' "$dokument" || true)

    # Code: the spans in backquotes, and whole lines of fenced or indented code blocks.
    while IFS=$'\t' read -r nr kod; do
        read -ra slowa <<<"$kod"
        for slowo in "${slowa[@]}"; do
            [[ "$slowo" == */* ]] || continue
            slowo="${slowo#*=}"
            while [[ "$slowo" == [\"\'\(]* ]]; do slowo="${slowo:1}"; done
            while [[ "$slowo" == *[\"\'\),.\;:] ]]; do slowo="${slowo%?}"; done
            if sciezka_repozytorium "$slowo"; then
                sprawdz_sciezke "$dokument:$nr" "$slowo"
            fi
        done
    done < <(awk '
        /^ *```/ { w_bloku = !w_bloku; next }
        w_bloku || /^    / { print NR "\t" $0; next }
        {
            linia = $0
            while (match(linia, /`[^`]+`/)) {
                print NR "\t" substr(linia, RSTART + 1, RLENGTH - 2)
                linia = substr(linia, RSTART + RLENGTH)
            }
        }' "$dokument")
done

# The names page against the tree.
strona=docs/nazwy.md
nazwy() { grep -IhoE 'ZELVON_[A-Z0-9_]+' "$@" | sort -u; }
inne=() kod=()
for plik in "${pliki[@]}"; do
    [ "$plik" = "$strona" ] && continue
    inne+=("$plik")
    [[ "$plik" == *.md ]] || kod+=("$plik")
done
if [ ! -f "$strona" ]; then
    blad "$strona, which lists every ZELVON_* name, is missing"
else
    while read -r nazwa; do
        blad "$nazwa is used in $(grep -rlw -- "$nazwa" "${inne[@]}" | head -n1) but $strona does not say what it is"
    done < <(comm -23 <(nazwy "${inne[@]}") <(nazwy "$strona"))
    while read -r nazwa; do
        blad "$strona lists $nazwa, which nothing but the documents uses"
    done < <(comm -13 <(nazwy "${kod[@]}") <(nazwy "$strona"))
    sprawdzone=$((sprawdzone + $(nazwy "$strona" | wc -l)))
fi

echo "${#dokumenty[@]} documents, $sprawdzone links, paths and names"
[ "$bledy" -eq 0 ] || { echo "$bledy name(s) lead nowhere or go unexplained"; exit 1; }
