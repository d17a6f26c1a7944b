// The flashlight overlay and the help panel.
#include "specjalne.h"

#include "czcionka.h"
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
    return std::string(
               "Pomoc\n"
               "Gra polega na ukladaniu kulek w szeregi\n"
               "po minimum 5 kulek. Mozna je ukladac pionowo,\n"
               "poziomo i po skosie. Punkty dla poszczegolnych\n"
               "rozgrywek zapisywane sa po skonczeniu gry.\n"
               "Zapisuja sie tylko rekordy.\n"
               "\n\n\n\n\n\n\n\n"
               "Autorzy gry:\n"
               "Zespol Zelvon\n"
               "Dziekujemy graczom, ktorzy testowali gre\n") +
           adres_strony;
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
