// The flashlight overlay and the help panel.
#include "specjalne.h"

#include "czcionka.h"
#include "jezyk.h"
#include "main.h"
#include "obrazki.h"
#include "otwieranie_linku.h"
#include "tlo.h"

SPECJALNE::SPECJALNE() : widoczny(false) {
    ustawienie_ciemnosci(tekstura);
    ciemnosc.setTexture(tekstura, true);
    ciemnosc.setPosition({-200.f, -200.f});
}

SPECJALNE::~SPECJALNE() = default;

void SPECJALNE::wyswietl(sf::RenderWindow* okno) {
    if (widoczny) {
        okno->draw(ciemnosc);
    }
}

void SPECJALNE::zmien_pozycje(float x, float y) {
    ciemnosc.setPosition({x - 820.f, y - 580.f});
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
