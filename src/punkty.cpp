// The score box, the game-over banner, the records table and wyniki.dat.
#include "punkty.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "czcionka.h"
#include "main.h"
#include "tlo.h"

namespace {

// The "C" locale's white space: what the file has always been allowed around its numbers.
bool bialy(int znak) {
    return znak == ' ' || (znak >= '\t' && znak <= '\r');
}

// Reads one line up to its "\n" (taken too) or the end of the input; false when it is not one
// number. Nothing of it is kept but the value, however long the line.
bool wczytaj_linie(std::istream& wejscie, bool zepsuta, int& rekord) {
    using Znaki = std::char_traits<char>;
    enum { przed, po_znaku, cyfry, za } etap = przed;
    bool ujemna = false;
    long long wartosc = 0;
    for (int znak = wejscie.get(); znak != Znaki::eof() && znak != '\n'; znak = wejscie.get()) {
        if (zepsuta) {
            continue;
        }
        if (bialy(znak)) {
            zepsuta = etap == po_znaku;  // a sign stands right before its digits
            etap = etap == cyfry ? za : etap;
        } else if ((znak == '+' || znak == '-') && etap == przed) {
            ujemna = znak == '-';
            etap = po_znaku;
        } else if (znak >= '0' && znak <= '9' && etap != za) {
            // Past int only "too big" matters: the value stops growing there.
            wartosc = std::min(wartosc * 10 + (znak - '0'), 1LL + INT_MAX);
            etap = cyfry;
        } else {
            zepsuta = true;
        }
    }
    if (zepsuta || (etap != cyfry && etap != za)) {
        return false;
    }
    wartosc = ujemna ? -wartosc : wartosc;
    rekord = static_cast<int>(std::clamp<long long>(wartosc, INT_MIN, INT_MAX));
    return true;
}

}  // namespace

std::bitset<5> wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]) {
    // Line by line, each on its own: a line damaged by hand, by a sync tool or a bad disk costs
    // only its own record, never the ones after it.
    // Through the stream, not its buffer: a read error (the name is a directory, say) then
    // ends the input like its end does, rather than throwing.
    std::bitset<5> wczytane;
    // Some editors put a byte-order mark before the first line; a part of one damages that line.
    bool zepsuta = false;
    for (const char bajt : {'\xEF', '\xBB', '\xBF'}) {
        if (wejscie.peek() != std::char_traits<char>::to_int_type(bajt)) {
            zepsuta = bajt != '\xEF';
            break;
        }
        wejscie.get();
    }
    for (int i = 0; i < 5; ++i) {
        if (wejscie.peek() == std::char_traits<char>::eof()) {
            break;
        }
        wczytane[i] = wczytaj_linie(wejscie, zepsuta, rekordy[i]);
        zepsuta = false;
    }
    return wczytane;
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

bool zapisz_rekordy_scalone(ZAPIS_PLIKU& zapis, int (&rekordy)[5], const std::string& plik,
                            std::chrono::milliseconds limit, bool* bez_blokady) {
    const BLOKADA_ZAPISU blokada(plik, limit);
    if (bez_blokady != nullptr) {
        *bez_blokady = !blokada.zalozona();
    }
    std::ifstream odczyt(plik);
    if (odczyt.is_open()) {
        int w_pliku[5] = {0, 0, 0, 0, 0};
        // A slot the file does not hold as a number has nothing to say: read as 0 it would
        // beat a negative record of ours. The game's own value takes its place.
        const std::bitset<5> wczytane = wczytaj_rekordy(odczyt, w_pliku);
        for (int i = 0; i < 5; ++i) {
            if (wczytane[i]) {
                rekordy[i] = std::max(rekordy[i], w_pliku[i]);
            }
        }
    }
    odczyt.close();
    return zapisz_rekordy(zapis, rekordy, plik);
}

bool zaproponuj_wynik(ZAPIS_PLIKU& zapis, int (&rekordy)[5], bool& niezapisane, int slot, int wynik,
                      const std::string& plik, std::chrono::milliseconds limit) {
    if (wynik > rekordy[slot]) {
        rekordy[slot] = wynik;
        niezapisane = true;
    }
    if (!niezapisane) {
        return false;
    }
    // A full disk or a folder read-only for a while must not take the record away: until a
    // save gets through, every offer tries once more (and only once, so a save that keeps
    // failing costs each offer what one save costs).
    niezapisane = !zapisz_rekordy_scalone(zapis, rekordy, plik, limit);
    return true;
}

PUNKTY::PUNKTY() : wynik(0), rekordy{0, 0, 0, 0, 0} {
    ustaw_tekst(tekst_wyniku, "0", 24, sf::Text::Regular, 100.f, 100.f);
    ustaw_tekst(napis_koniec, "Koniec gry!", 50, sf::Text::Regular, 380.f, 240.f);
    ustaw_tekst(naglowek, "REKORDY", 18, sf::Text::Regular, 300.f, 60.f);
    static const char* const opisy[5] = {"- 3 kolory", "- 4 kolory", "- 5 kolor\xF3w",
                                         "- 6 kolor\xF3w", "- 7 kolor\xF3w"};
    for (int i = 0; i < 5; ++i) {
        ustaw_tekst(opisy_rekordow[i], opisy[i], 16, sf::Text::Bold, 330.f, 100.f + 40.f * i);
    }

    ustaw_panel(panel);
    ramka_wyniku.setSize({70.f, 40.f});
    ramka_wyniku.setPosition({90.f, 95.f});
    ramka_wyniku.setFillColor(sf::Color(107, 186, 124));
    ramka_wyniku.setOutlineThickness(1.f);
    ramka_wyniku.setOutlineColor(sf::Color::Black);

    odczyt.open(plik_rekordow);
    if (odczyt.is_open()) {
        wczytaj_rekordy(odczyt, rekordy);
    }
    odczyt.close();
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
    if (slot < 0 || slot > 4) {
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

void PUNKTY::zachowaj_wynik(int liczba_kolorow) {
    const int slot = liczba_kolorow - 3;
    if (slot >= 0 && slot <= 4) {
        // A record an earlier save could not keep goes with this one.
        zaproponuj_wynik(zapis, rekordy, niezapisane, slot, wynik, plik_rekordow);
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
