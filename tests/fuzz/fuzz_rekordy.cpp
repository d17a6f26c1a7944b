// libFuzzer target: any bytes as the contents of "wyniki.dat".
//
// Each input goes through the loader three ways, and every result is compared with wzorzec(),
// the reading rule (wczytaj_rekordy in punkty.h) written out by hand another way:
//  - wczytaj_rekordy() on a stream, over records that already hold values, so that slots whose
//    line cannot be read, or is missing, must come out untouched;
//  - the game's PUNKTY reading a real "wyniki.dat" in a directory of its own;
//  - a record saved over that file, which must then hold exactly five "<n>\n" lines that read
//    back as the records in memory, with no temporary file left beside it (a file bigger than
//    any records file is left as it is).
// A mismatch prints the input and aborts, which libFuzzer keeps as a crash artifact.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "punkty.h"

namespace {

using Rekordy = std::array<int, 5>;

// A row's text as a number: an optional sign and one or more decimal digits, nothing else; a
// value outside int reads as the nearest limit.
bool liczba(const std::string& tekst, int& rekord) {
    std::size_t i = tekst.size() > 0 && (tekst[0] == '+' || tekst[0] == '-') ? 1 : 0;
    if (i == tekst.size() || tekst.find_first_not_of("0123456789", i) != std::string::npos) {
        return false;
    }
    // Leading zeros say nothing; past ten digits only "too big" matters.
    const std::size_t cyfry = tekst.find_first_not_of('0', i);
    const std::string znaczace = cyfry == std::string::npos ? "0" : tekst.substr(cyfry);
    long long wartosc = znaczace.size() > 10 ? 1LL + INT_MAX : std::stoll(znaczace);
    wartosc = tekst[0] == '-' ? -wartosc : wartosc;
    rekord = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, wartosc)));
    return true;
}

// Nothing from a text longer than the cap. Else, with a byte-order mark at the very start dropped
// and every CR turned into a line end: the lines that hold more than white space, stripped of it.
// Five or more of them: the first five are the rows. Fewer: the words of all of them, as a
// stream splits them, are. A row that is no number, or that the text does not have, leaves its
// slot as it was.
Rekordy wzorzec(std::string tresc, Rekordy rekordy) {
    if (tresc.size() > najwiekszy_plik_rekordow) {
        return rekordy;
    }
    if (tresc.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        tresc.erase(0, 3);
    }
    std::replace(tresc.begin(), tresc.end(), '\r', '\n');
    std::vector<std::string> linie;
    std::istringstream wejscie(tresc);
    for (std::string linia; std::getline(wejscie, linia);) {
        const std::size_t od = linia.find_first_not_of(" \t\v\f");
        if (od != std::string::npos) {
            linie.push_back(linia.substr(od, linia.find_last_not_of(" \t\v\f") + 1 - od));
        }
    }
    std::vector<std::string> wiersze;
    if (linie.size() >= 5) {
        wiersze.assign(linie.begin(), linie.begin() + 5);
    } else {
        std::string razem;
        for (const auto& linia : linie) {
            razem += linia + '\n';
        }
        std::istringstream slowa(razem);
        for (std::string slowo; wiersze.size() < 5 && slowa >> slowo;) {
            wiersze.push_back(slowo);
        }
    }
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        liczba(wiersze[i], rekordy[i]);
    }
    return rekordy;
}

std::string jako_tekst(const Rekordy& r) {
    std::string tekst;
    for (int v : r) {
        tekst += std::to_string(v) + ' ';
    }
    return tekst;
}

std::string czytaj(const char* plik) {
    std::ifstream wejscie(plik, std::ios::binary);
    std::ostringstream tresc;
    tresc << wejscie.rdbuf();
    return tresc.str();
}

[[noreturn]] void porazka(const std::string& co, const std::string& tresc) {
    std::fprintf(stderr, "\nfuzz_rekordy: %s\ninput (%zu bytes):", co.c_str(), tresc.size());
    for (std::size_t i = 0; i < tresc.size() && i < 200; ++i) {
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(tresc[i]));
    }
    std::fprintf(stderr, "%s\n", tresc.size() > 200 ? " ..." : "");
    std::abort();
}

void sprawdz_rowne(const Rekordy& jest, const Rekordy& ma_byc, const char* gdzie,
                   const std::string& tresc) {
    if (jest != ma_byc) {
        porazka(std::string(gdzie) + ": got " + jako_tekst(jest) + "expected " + jako_tekst(ma_byc),
                tresc);
    }
}

Rekordy z_tablicy(const int (&t)[5]) {
    return {t[0], t[1], t[2], t[3], t[4]};
}

std::filesystem::path katalog_roboczy;
std::filesystem::path katalog_startowy;

void sprzatnij() {
    std::error_code blad;
    std::filesystem::remove_all(katalog_roboczy, blad);
}

// PUNKTY reads and writes "wyniki.dat" in the working directory, while libFuzzer resolves its
// corpus and artifact paths against the one it was started in: each input gets the former,
// and the latter comes back before libFuzzer does anything else.
struct WKataloguRoboczym {
    WKataloguRoboczym() { std::filesystem::current_path(katalog_roboczy); }
    ~WKataloguRoboczym() { std::filesystem::current_path(katalog_startowy); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string wzor = (std::filesystem::temp_directory_path() / "zelvon-fuzz-XXXXXX").string();
    if (mkdtemp(wzor.data()) == nullptr) {
        std::perror("fuzz_rekordy: working directory");
        std::exit(1);
    }
    katalog_roboczy = wzor;
    katalog_startowy = std::filesystem::current_path();
    std::atexit(sprzatnij);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string tresc(reinterpret_cast<const char*>(dane), rozmiar);
    const WKataloguRoboczym w_katalogu;

    // Values no file of five small scores would hold, so a slot written by mistake shows.
    const Rekordy przed = {-7, 1000001, INT_MIN, INT_MAX, 42};
    int rekordy[5] = {przed[0], przed[1], przed[2], przed[3], przed[4]};
    std::istringstream wejscie(tresc);
    wczytaj_rekordy(wejscie, rekordy);
    sprawdz_rowne(z_tablicy(rekordy), wzorzec(tresc, przed), "stream", tresc);

    std::ofstream(plik_rekordow, std::ios::binary | std::ios::trunc) << tresc;
    PUNKTY punkty;
    Rekordy oczekiwane = wzorzec(tresc, {0, 0, 0, 0, 0});
    sprawdz_rowne(z_tablicy(punkty.rekordy), oczekiwane, "PUNKTY", tresc);
    for (int i = 0; i < 5; ++i) {
        if (punkty.teksty_rekordow[i].getString().toAnsiString() != std::to_string(oczekiwane[i])) {
            porazka("record " + std::to_string(i) + " shown as " +
                        punkty.teksty_rekordow[i].getString().toAnsiString(),
                    tresc);
        }
    }

    if (tresc.size() > najwiekszy_plik_rekordow) {
        // Bigger than any records file: not one, and not the game's to replace.
        punkty.wynik = 1;
        punkty.dodaj_wynik(5);
        if (czytaj(plik_rekordow) != tresc || !punkty.niezapisane) {
            porazka("a file bigger than any records file was replaced", tresc);
        }
    } else if (oczekiwane[2] < INT_MAX) {
        punkty.wynik = oczekiwane[2] + 1;
        punkty.dodaj_wynik(5);
        oczekiwane[2] = punkty.wynik;
        sprawdz_rowne(z_tablicy(punkty.rekordy), oczekiwane, "after the save", tresc);
        std::string linie;
        for (int v : oczekiwane) {
            linie += std::to_string(v) + '\n';
        }
        const std::string zapisane = czytaj(plik_rekordow);
        if (zapisane != linie) {
            porazka("saved file is \"" + zapisane + "\", expected \"" + linie + "\"", tresc);
        }
        int ponownie[5] = {1, 1, 1, 1, 1};
        std::istringstream odczyt(zapisane);
        wczytaj_rekordy(odczyt, ponownie);
        sprawdz_rowne(z_tablicy(ponownie), oczekiwane, "saved file read back", tresc);
    }
    for (const auto& wpis : std::filesystem::directory_iterator(".")) {
        if (wpis.path().filename() != plik_rekordow) {
            porazka("left behind: " + wpis.path().filename().string(), tresc);
        }
    }
    return 0;
}
