# The parts of a machine-readable Debian copyright file that cover a list of files (POSIX awk).
#   awk -f dep5.awk -v PLIKI=files.txt -v TRYB=tekst COPYRIGHT
#       the Files paragraphs that govern the files (for each file the last paragraph whose
#       patterns match it, as the format says), in the file's order, then the stand-alone License
#       paragraphs they name, each paragraph as the file has it
#   awk -f dep5.awk -v PLIKI=files.txt -v TRYB=dep5 -v PAKIET=name -v ZAJETE=taken.txt
#       -v LICENCJE=licences.out -v KOMENTARZ=text COPYRIGHT
#       the same Files paragraphs for another package's copyright file: their patterns under
#       "debian-source:PAKIET/", KOMENTARZ as the first one's Comment, and the License paragraphs
#       appended to LICENCJE. ZAJETE lists the licence names that file holds already, a line each,
#       "name<TAB>text" (as scisnij() gives it): one of the same text, line for line, is not
#       repeated; one of another text is renamed name-PAKIET here and where the paragraphs name it.
#   awk -f dep5.awk -v TRYB=zajete COPYRIGHT
#       the ZAJETE lines of the file's own stand-alone License paragraphs
# Exits 1 when a file is covered by no paragraph or a licence has no text.

function przytnij(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

# A Files pattern as an anchored regular expression: "*" any text, "?" one character, a backslash
# takes the next character as it is.
function wyrazenie(w,   r, i, c) {
    r = "^"
    for (i = 1; i <= length(w); i++) {
        c = substr(w, i, 1)
        if (c == "\\" && i < length(w)) {
            i++
            c = substr(w, i, 1)
            r = r "\\" c
        } else if (c == "*") {
            r = r ".*"
        } else if (c == "?") {
            r = r "."
        } else if (index("\\.[]()+{}^$|", c)) {
            r = r "\\" c
        } else {
            r = r c
        }
    }
    return r "$"
}

# The licence names of a License field's first line: "A and B", "A or B", "A, B".
function nazwy(wyrazenie_licencji, wynik,   n, s) {
    n = 0
    s = wyrazenie_licencji
    while (match(s, / and | or |, /)) {
        wynik[++n] = przytnij(substr(s, 1, RSTART - 1))
        s = substr(s, RSTART + RLENGTH)
    }
    if (przytnij(s) != "") wynik[++n] = przytnij(s)
    return n
}

# The same first line with the names renamed in nowa_nazwa[].
function przemianuj(wyrazenie_licencji,   s, wynik, nazwa) {
    s = wyrazenie_licencji
    wynik = ""
    while (match(s, / and | or |, /)) {
        nazwa = przytnij(substr(s, 1, RSTART - 1))
        wynik = wynik ((tolower(nazwa) in nowa_nazwa) ? nowa_nazwa[tolower(nazwa)] : nazwa) \
            substr(s, RSTART, RLENGTH)
        s = substr(s, RSTART + RLENGTH)
    }
    nazwa = przytnij(s)
    return wynik ((tolower(nazwa) in nowa_nazwa) ? nowa_nazwa[tolower(nazwa)] : nazwa)
}

# A licence's text, to compare two: its lines without the white space at their ends, the empty
# ones and the format's " ." left out, on one line (separated by \036).
function scisnij(tekst,   t, n, i, wynik, l) {
    n = split(tekst, t, "\n")
    wynik = ""
    for (i = 1; i <= n; i++) {
        l = przytnij(t[i])
        if (l != "" && l != ".") wynik = wynik (wynik == "" ? "" : "\036") l
    }
    return wynik
}

BEGIN {
    np = 0
    if (TRYB != "zajete") {
        while ((getline f < PLIKI) > 0)
            if (f != "") plik[++np] = f
        close(PLIKI)
    }
    if (TRYB == "dep5") {
        while ((getline f < ZAJETE) > 0) {
            i = index(f, "\t")
            zajety[tolower(substr(f, 1, i - 1))] = substr(f, i + 1)
        }
        close(ZAJETE)
    }
    n = 0
    nowy = 1
}

/^[ \t]*$/ { nowy = 1; next }

{
    if (nowy) {
        n++
        nowy = 0
        pole = ""
        linie[n] = 0
    }
    linia[n, ++linie[n]] = $0
    if (match($0, /^[A-Za-z][A-Za-z0-9-]*:/)) {
        pole = tolower(substr($0, 1, RLENGTH - 1))
        wartosc = przytnij(substr($0, RLENGTH + 1))
        if (pole == "files") pliki_akapitu[n] = wartosc
        else if (pole == "license") {
            licencja[n] = wartosc
            tekst[n] = ""
        } else if (pole == "format" && n == 1) naglowek = 1
    } else if (pole == "files") {
        pliki_akapitu[n] = pliki_akapitu[n] " " przytnij($0)
    } else if (pole == "license") {
        tekst[n] = tekst[n] $0 "\n"
    }
}

function wypisz(i,   j) {
    for (j = 1; j <= linie[i]; j++) print linia[i, j]
    print ""
}

END {
    # Stand-alone License paragraphs, by name.
    for (i = 1; i <= n; i++) {
        if ((i in licencja) && !(i in pliki_akapitu) && !(i == 1 && naglowek)) {
            samodzielna[tolower(licencja[i])] = i
        }
    }
    if (TRYB == "zajete") {
        for (nazwa in samodzielna) print licencja[samodzielna[nazwa]] "\t" scisnij(tekst[samodzielna[nazwa]])
        exit 0
    }
    nw = 0
    for (i = 1; i <= n; i++) {
        if (!(i in pliki_akapitu)) continue
        k = split(pliki_akapitu[i], wzorce, /[ \t]+/)
        for (j = 1; j <= k; j++) if (wzorce[j] != "") wzor[++nw] = i SUBSEP wyrazenie(wzorce[j])
    }
    for (p = 1; p <= np; p++) {
        ktory = 0
        for (j = 1; j <= nw; j++) {
            split(wzor[j], czesci, SUBSEP)
            if (plik[p] ~ czesci[2]) ktory = czesci[1] + 0
        }
        if (!ktory) {
            print "dep5.awk: no Files paragraph covers " plik[p] > "/dev/stderr"
            blad = 1
            exit 1
        }
        wybrany[ktory] = 1
    }
    # The licences the chosen paragraphs name without giving their text.
    for (i = 1; i <= n; i++) {
        if (!(i in wybrany) || tekst[i] != "") continue
        k = nazwy(licencja[i], lista)
        for (j = 1; j <= k; j++) {
            nazwa = tolower(lista[j])
            if (!(nazwa in samodzielna)) {
                print "dep5.awk: no text for the licence " lista[j] > "/dev/stderr"
                blad = 1
                exit 1
            }
            potrzebna[nazwa] = 1
        }
    }
    if (TRYB == "tekst") {
        for (i = 1; i <= n; i++) if (i in wybrany) wypisz(i)
        for (i = 1; i <= n; i++) {
            if ((i in licencja) && !(i in pliki_akapitu) && (tolower(licencja[i]) in potrzebna) &&
                samodzielna[tolower(licencja[i])] == i) wypisz(i)
        }
        exit 0
    }
    # dep5: names free or of the same text stay; the others are renamed.
    for (nazwa in potrzebna) {
        i = samodzielna[nazwa]
        if (nazwa in zajety) {
            if (zajety[nazwa] == scisnij(tekst[i])) {
                pominieta[nazwa] = 1
            } else {
                nowa_nazwa[nazwa] = licencja[i] "-" PAKIET
            }
        }
    }
    pierwszy = 1
    for (i = 1; i <= n; i++) {
        if (!(i in wybrany)) continue
        k = split(pliki_akapitu[i], wzorce, /[ \t]+/)
        print "Files:"
        for (j = 1; j <= k; j++) if (wzorce[j] != "") print " debian-source:" PAKIET "/" wzorce[j]
        # The comment goes after the paragraph's own, as more of it, or as a field of its own.
        pole = ""
        komentarz = (pierwszy && KOMENTARZ != "")
        for (j = 1; j <= linie[i]; j++) {
            l = linia[i, j]
            if (match(l, /^[A-Za-z][A-Za-z0-9-]*:/)) {
                if (pole == "comment" && komentarz) {
                    print " .\n " KOMENTARZ
                    komentarz = 0
                }
                pole = tolower(substr(l, 1, RLENGTH - 1))
            }
            if (pole == "files") continue
            if (pole == "license" && l ~ /^[Ll]icense:/) l = "License: " przemianuj(licencja[i])
            print l
        }
        if (komentarz) print ((pole == "comment") ? " .\n " : "Comment: ") KOMENTARZ
        pierwszy = 0
        print ""
    }
    for (i = 1; i <= n; i++) {
        nazwa = tolower(licencja[i])
        if (!(i in licencja) || (i in pliki_akapitu) || !(nazwa in potrzebna) ||
            samodzielna[nazwa] != i || (nazwa in pominieta)) continue
        print "License: " ((nazwa in nowa_nazwa) ? nowa_nazwa[nazwa] : licencja[i]) >> LICENCJE
        printf "%s", tekst[i] >> LICENCJE
        print "" >> LICENCJE
        print ((nazwa in nowa_nazwa) ? nowa_nazwa[nazwa] : licencja[i]) "\t" scisnij(tekst[i]) >> ZAJETE
    }
}
