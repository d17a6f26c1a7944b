// The score box, the game-over banner, the records table and wyniki.dat.
#include "punkty.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "czcionka.h"
#include "main.h"
#include "tlo.h"

namespace {

// White space inside a line; LF and CR end one.
bool odstep(char znak) {
    return znak == ' ' || znak == '\t' || znak == '\v' || znak == '\f';
}

std::string_view bez_odstepow(std::string_view tekst) {
    while (!tekst.empty() && odstep(tekst.front())) {
        tekst.remove_prefix(1);
    }
    while (!tekst.empty() && odstep(tekst.back())) {
        tekst.remove_suffix(1);
    }
    return tekst;
}

// A row's text as its value: an optional sign and decimal digits, nothing else. `rekord` is
// only written when it is one.
bool liczba(std::string_view tekst, int& rekord) {
    bool ujemna = false;
    if (!tekst.empty() && (tekst.front() == '+' || tekst.front() == '-')) {
        ujemna = tekst.front() == '-';
        tekst.remove_prefix(1);
    }
    if (tekst.empty()) {
        return false;
    }
    long long wartosc = 0;
    for (const char znak : tekst) {
        if (znak < '0' || znak > '9') {
            return false;
        }
        // Past int only "too big" matters: the value stops growing there.
        wartosc = std::min(wartosc * 10 + (znak - '0'), 1LL + INT_MAX);
    }
    wartosc = ujemna ? -wartosc : wartosc;
    rekord = static_cast<int>(std::clamp<long long>(wartosc, INT_MIN, INT_MAX));
    return true;
}

}  // namespace

std::bitset<5> wczytaj_rekordy(const std::string& tekst, int (&rekordy)[5]) {
    std::bitset<5> wczytane;
    if (tekst.size() > najwiekszy_plik_rekordow) {
        return wczytane;
    }
    std::string_view reszta(tekst);
    // Some editors put a byte-order mark before the first line.
    if (reszta.substr(0, 3) == "\xEF\xBB\xBF") {
        reszta.remove_prefix(3);
    }
    std::vector<std::string_view> linie;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i <= reszta.size(); ++i) {
        if (i == reszta.size() || reszta[i] == '\n' || reszta[i] == '\r') {
            const std::string_view linia = bez_odstepow(reszta.substr(poczatek, i - poczatek));
            if (!linia.empty()) {
                linie.push_back(linia);
            }
            poczatek = i + 1;
        }
    }
    // Each row's text. Laid out a value a line, the lines are the rows, so that a value damaged
    // by hand, by a sync tool or a bad disk into something with white space in it costs only its
    // own row; packed several to a line, the words are, and a damaged word costs its own row.
    std::vector<std::string_view> wiersze;
    if (linie.size() >= 5) {
        wiersze.assign(linie.begin(), linie.begin() + 5);
    } else {
        for (const std::string_view linia : linie) {
            std::size_t slowo = 0;
            for (std::size_t i = 0; i <= linia.size() && wiersze.size() < 5; ++i) {
                if (i == linia.size() || odstep(linia[i])) {
                    if (i > slowo) {
                        wiersze.push_back(linia.substr(slowo, i - slowo));
                    }
                    slowo = i + 1;
                }
            }
        }
    }
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        wczytane[i] = liczba(wiersze[i], rekordy[i]);
    }
    return wczytane;
}

std::bitset<5> wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]) {
    // Through the stream, not its buffer: a read error (the name is a directory, say) then
    // ends the input like its end does, rather than throwing.
    std::string tekst;
    char blok[4096];
    while (tekst.size() <= najwiekszy_plik_rekordow) {
        wejscie.read(blok, sizeof blok);
        const std::streamsize ile = wejscie.gcount();
        if (ile <= 0) {
            break;
        }
        tekst.append(blok, static_cast<std::size_t>(ile));
    }
    return wczytaj_rekordy(tekst, rekordy);
}

bool zapisz_rekordy(ZAPIS_PLIKU& zapis, const int (&rekordy)[5], const std::string& plik) {
    std::string tresc;
    for (int rekord : rekordy) {
        char linia[16];
        std::snprintf(linia, sizeof linia, "%i\n", rekord);
        tresc += linia;
    }
    if (zapis.otworz(plik) && zapis.pisz(tresc) && zapis.zatwierdz()) {
        return true;
    }
    zapis.porzuc();
    return false;
}

ZAPIS zapisz_rekordy_scalone(ZAPIS_PLIKU& zapis, int (&rekordy)[5], const std::string& plik,
                             std::chrono::milliseconds limit, std::string* powod) {
    const BLOKADA_ZAPISU blokada(plik, limit);
    // Writing past the lock would put this game's merge over a save still under way, whose
    // records would then be lost: the record waits for the next offer instead.
    if (blokada.stan() == BLOKADA_ZAPISU::cudza) {
        if (powod != nullptr) {
            *powod = "another game kept its save into " + plik + " going for over " +
                     std::to_string(limit.count()) + " ms";
        }
        return ZAPIS::zablokowany;
    }
    // Without a lock another game's save may run into this one's and lose a record of either:
    // the player is told, once, and the save goes ahead as the only one there can be.
    static std::atomic<bool> bez_blokady_powiedziane{false};
    if (blokada.stan() == BLOKADA_ZAPISU::brak && !bez_blokady_powiedziane.exchange(true)) {
        std::fprintf(stderr,
                     "zelvon: saves into the folder of %s cannot take turns with other games' "
                     "(no lock: %s)\n",
                     plik.c_str(), blokada.powod().c_str());
    }
    const ODCZYT odczyt = ODCZYT_PLIKU().czytaj(plik, najwiekszy_plik_rekordow);
    // What could not be read whole might hold records this game does not know of, or be no
    // records file at all: it is not this game's to replace.
    if (odczyt.stan == ODCZYT::obcy) {
        if (powod != nullptr) {
            *powod = plik + ": " + odczyt.powod + ", so it is left as it is";
        }
        return ZAPIS::plik_obcy;
    }
    if (odczyt.stan == ODCZYT::przeczytany) {
        int w_pliku[5] = {0, 0, 0, 0, 0};
        // A slot the file does not hold as a number has nothing to say: read as 0 it would
        // beat a negative record of ours. The game's own value takes its place.
        const std::bitset<5> wczytane = wczytaj_rekordy(odczyt.tresc, w_pliku);
        for (int i = 0; i < 5; ++i) {
            if (wczytane[i]) {
                rekordy[i] = std::max(rekordy[i], w_pliku[i]);
            }
        }
    }
    if (!zapisz_rekordy(zapis, rekordy, plik)) {
        if (powod != nullptr) {
            *powod = plik + ": " + std::strerror(zapis.blad() != 0 ? zapis.blad() : EIO);
        }
        return ZAPIS::nieudany;
    }
    return ZAPIS::zapisany;
}

bool zaproponuj_wynik(ZAPIS_PLIKU& zapis, int (&rekordy)[5], bool& niezapisane, int slot, int wynik,
                      const std::string& plik, std::chrono::milliseconds limit,
                      std::string* powod) {
    if (wynik > rekordy[slot]) {
        rekordy[slot] = wynik;
        niezapisane = true;
    }
    if (!niezapisane) {
        return false;
    }
    // A full disk, a folder read-only for a while or another game's save under way must not
    // take the record away: until a save gets through, every offer tries once more (and only
    // once, so a save that keeps failing costs each offer what one save costs).
    niezapisane = zapisz_rekordy_scalone(zapis, rekordy, plik, limit, powod) != ZAPIS::zapisany;
    return true;
}

PUNKTY::PUNKTY() : wynik(0), rekordy{0, 0, 0, 0, 0} {
    ustaw_tekst(tekst_wyniku, "0", 24, sf::Text::Regular, 100.f, 100.f);
    ustaw_tekst(napis_koniec, N_("Koniec gry!"), 50, sf::Text::Regular, 380.f, 240.f);
    ustaw_tekst(naglowek, N_("REKORDY"), 18, sf::Text::Regular, 300.f, 60.f);
    static const char* const opisy[5] = {N_("- 3 kolory"), N_("- 4 kolory"), N_("- 5 kolor\xF3w"),
                                         N_("- 6 kolor\xF3w"), N_("- 7 kolor\xF3w")};
    for (int i = 0; i < 5; ++i) {
        ustaw_tekst(opisy_rekordow[i], opisy[i], 16, sf::Text::Bold, 330.f, 100.f + 40.f * i);
    }

    ustaw_panel(panel);
    ramka_wyniku.setSize({70.f, 40.f});
    ramka_wyniku.setPosition({90.f, 95.f});
    ramka_wyniku.setFillColor(sf::Color(107, 186, 124));
    ramka_wyniku.setOutlineThickness(1.f);
    ramka_wyniku.setOutlineColor(sf::Color::Black);

    // A file that is there but cannot be read whole gives what could be read; a save never
    // replaces it (zapisz_rekordy_scalone).
    wczytaj_rekordy(odczyt.czytaj(plik_rekordow, najwiekszy_plik_rekordow).tresc, rekordy);
    for (int i = 0; i < 5; ++i) {
        ustaw_tekst(teksty_rekordow[i], "", 16, sf::Text::Bold, 270.f, 100.f + 40.f * i);
        teksty_rekordow[i].setString(napis_liczby(rekordy[i]));
    }
}

PUNKTY::~PUNKTY() = default;

void PUNKTY::wyswietl(sf::RenderWindow* okno) {
    okno->draw(ramka_wyniku);
    tekst_wyniku.setString(napis_liczby(wynik));
    okno->draw(tekst_wyniku);
    if (stan_gry == stany::koniec_gry) {
        okno->draw(panel);
        okno->draw(napis_koniec);
    }
}

void PUNKTY::dodaj_wynik(int liczba_kolorow) {
    const int slot = liczba_kolorow - 3;
    if (po_ostatniej || slot < 0 || slot > 4) {
        return;  // no such records row; the board only ever plays 3 to 7 colours
    }
    // Another game in the same directory may have saved records since this one read the file:
    // they are kept, and shown here from now on. A failed save keeps the record in memory and
    // on screen, and the game goes on.
    if (zaproponuj_wynik(zapis, rekordy, niezapisane, slot, wynik, plik_rekordow)) {
        for (int i = 0; i < 5; ++i) {
            teksty_rekordow[i].setString(napis_liczby(rekordy[i]));
        }
        return;
    }
    teksty_rekordow[slot].setString(napis_liczby(rekordy[slot]));
}

void PUNKTY::ostatnia_oferta(int liczba_kolorow) {
    const int slot = liczba_kolorow - 3;
    if (po_ostatniej || slot < 0 || slot > 4) {
        return;
    }
    po_ostatniej = true;
    // A record an earlier save could not keep goes with this one.
    std::string powod;
    zaproponuj_wynik(zapis, rekordy, niezapisane, slot, wynik, plik_rekordow,
                     limit_ostatniej_blokady, &powod);
    if (niezapisane) {
        // The game ends now: there will be no later offer to keep it.
        std::fprintf(stderr, "zelvon: the records were not saved: %s\n", powod.c_str());
    }
}

void PUNKTY::wyswietl_wyniki(sf::RenderWindow* okno) {
    if (stan_gry != stany::rekordy) {
        return;
    }
    okno->draw(panel);
    okno->draw(naglowek);
    for (int i = 0; i < 5; ++i) {
        okno->draw(teksty_rekordow[i]);
        okno->draw(opisy_rekordow[i]);
    }
}
