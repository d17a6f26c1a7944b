// The flashlight overlay and the help panel.
#include "specjalne.h"

#include <cmath>

#include "czcionka.h"
#include "jezyk.h"
#include "main.h"
#include "obrazki.h"
#include "otwieranie_linku.h"
#include "tlo.h"

// Drawn in parts only where that gives the very pixels the whole sheet gives: at a whole number
// of window pixels to the game's pixel, no pixel's centre falls on the edge between two of the
// sheet's pixels, wherever the pointer is. At 150 % some do, and which of the two is taken there
// depends on the texture's size in the last bit of the sampling's arithmetic.
SPECJALNE::SPECJALNE()
    : widoczny(false), wycinek_(ustawienie_ciemnosci(tekstura, skala != std::floor(skala))) {
    ciemnosc.setTexture(tekstura, true);
    const sf::Vector2f arkusz(wycinek_.rozmiar_arkusza);
    const sf::Vector2f poczatek(wycinek_.poczatek);
    const sf::Vector2f czesc(tekstura.getSize());
    const sf::Vector2f koniec = poczatek + czesc;
    czern[0].setSize({arkusz.x, poczatek.y});
    czern[1].setSize({arkusz.x, arkusz.y - koniec.y});
    czern[2].setSize({poczatek.x, czesc.y});
    czern[3].setSize({arkusz.x - koniec.x, czesc.y});
    for (sf::RectangleShape& prostokat : czern) {
        prostokat.setFillColor(sf::Color::Black);
    }
    poloz({-200.f, -200.f});
}

SPECJALNE::~SPECJALNE() = default;

void SPECJALNE::wyswietl(sf::RenderTarget* okno) {
    if (!widoczny || tekstura.getSize().x == 0) {
        return;
    }
    for (const sf::RectangleShape& prostokat : czern) {
        okno->draw(prostokat);
    }
    okno->draw(ciemnosc);
}

void SPECJALNE::zmien_pozycje(float x, float y) {
    poloz({x - 820.f, y - 580.f});
}

void SPECJALNE::poloz(sf::Vector2f arkusz) {
    const sf::Vector2f poczatek = arkusz + sf::Vector2f(wycinek_.poczatek);
    const sf::Vector2f koniec = poczatek + sf::Vector2f(tekstura.getSize());
    czern[0].setPosition(arkusz);
    czern[1].setPosition({arkusz.x, koniec.y});
    czern[2].setPosition({arkusz.x, poczatek.y});
    czern[3].setPosition({koniec.x, poczatek.y});
    ciemnosc.setPosition(poczatek);
}

std::string tekst_pomocy_8bit() {
    // A line at a time, so each is looked up on its own and every translation keeps the lines
    // where they stand; the empty lines and the address are the same in every language.
    static const char* const linie[] = {
        N_("Pomoc"),
        N_("Gra polega na ukladaniu kulek w szeregi"),
        N_("po minimum 5 kulek. Mozna je ukladac pionowo,"),
        N_("poziomo i po skosie. Punkty dla poszczegolnych"),
        N_("rozgrywek zapisywane sa po skonczeniu gry."),
        N_("Zapisuja sie tylko rekordy."),
        "",
        N_("Znaki kolorow: kazdy kolor kulek ma swoj znak."),
        N_("Wlacz je w OPCJE albo uruchom gre z --znaki."),
        "",
        "",
        "",
        "",
        "",
        N_("Autorzy gry:"),
        "Zespol Zelvon",
        N_("Dziekujemy graczom, ktorzy testowali gre"),
    };
    std::string tekst;
    for (const char* linia : linie) {
        tekst += linia;
        tekst += '\n';
    }
    return tekst + adres_strony;
}

INFORMACJE::INFORMACJE() {
    ustaw_panel(panel);
    ustaw_tekst(tekst_pomocy, tekst_pomocy_8bit(), 20, sf::Text::Regular, 260.f, 50.f);
}

INFORMACJE::~INFORMACJE() = default;

void INFORMACJE::wyswietl(sf::RenderWindow* okno) {
    if (stan_gry == stany::pomoc) {
        okno->draw(panel);
        okno->draw(tekst_pomocy);
    }
}
