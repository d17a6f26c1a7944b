// The score box, the game-over banner, the records table and wyniki.dat.
#include "punkty.h"

#include <algorithm>
#include <cstdio>

#include "czcionka.h"
#include "main.h"
#include "tlo.h"

int wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]) {
    // operator>> already has the rules the file has always been read with: white space
    // (CR LF included) skipped, a sign accepted, 0 for a non-number and the nearest limit
    // for an out-of-range number, each of which fails the stream and ends the reading.
    int przeczytane = 0;
    for (int& rekord : rekordy) {
        if (!(wejscie >> rekord)) {
            break;
        }
        ++przeczytane;
    }
    return przeczytane;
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
                            std::chrono::milliseconds limit) {
    const BLOKADA_ZAPISU blokada(plik, limit);
    std::ifstream odczyt(plik);
    if (odczyt.is_open()) {
        int w_pliku[5] = {0, 0, 0, 0, 0};
        // A slot the file does not hold as a number has nothing to say: read as 0 it would
        // beat a negative record of ours.
        const int przeczytane = wczytaj_rekordy(odczyt, w_pliku);
        for (int i = 0; i < przeczytane; ++i) {
            rekordy[i] = std::max(rekordy[i], w_pliku[i]);
        }
    }
    odczyt.close();
    return zapisz_rekordy(zapis, rekordy, plik);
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
    ramka_wyniku.setPosition(90.f, 95.f);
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
    if (wynik > rekordy[slot]) {
        rekordy[slot] = wynik;
        // Another game in the same directory may have saved records since this one read the
        // file: they are kept, and shown here from now on. A failed save keeps the record in
        // memory and on screen; the game goes on.
        zapisz_rekordy_scalone(zapis, rekordy, plik_rekordow);
        for (int i = 0; i < 5; ++i) {
            teksty_rekordow[i].setString(napis_liczby(rekordy[i]));
        }
        return;
    }
    teksty_rekordow[slot].setString(napis_liczby(rekordy[slot]));
}

void PUNKTY::zachowaj_wynik(int liczba_kolorow) {
    const int slot = liczba_kolorow - 3;
    if (slot >= 0 && slot <= 4 && wynik > rekordy[slot]) {
        rekordy[slot] = wynik;
        zapisz_rekordy_scalone(zapis, rekordy, plik_rekordow);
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
