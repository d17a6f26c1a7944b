// The options panel: five boxes for 3 to 7 colours, and its own button "OPCJE".
#include "menu_opcji.h"

#include "czcionka.h"
#include "main.h"
#include "tlo.h"
#include "zgodnosc_sfml.h"
#include "znaki.h"

MENU_OPCJI::MENU_OPCJI() : kropka(5.f, 30), wybrana_liczba_kolorow(5) {
    ustaw_panel(panel);

    static const char* const opisy[5] = {N_("3 kolory"), N_("4 kolory"),
                                         N_("5 kolor\xF3w (domyslne)"), N_("6 kolor\xF3w"),
                                         N_("7 kolor\xF3w")};
    for (int i = 0; i < 5; ++i) {
        kratki[i].setSize({20.f, 20.f});
        kratki[i].setPosition({300.f, 100.f + 40.f * i});
        kratki[i].setFillColor(sf::Color::Transparent);
        kratki[i].setOutlineThickness(4.f);
        kratki[i].setOutlineColor(sf::Color::Black);

        ustaw_tekst(opisy_opcji[i], opisy[i], 16, sf::Text::Bold, 330.f, 100.f + 40.f * i);

        pozycje_kropki[i][0] = 305;
        pozycje_kropki[i][1] = static_cast<short>(105 + 40 * i);
    }

    kropka.setFillColor(sf::Color::Black);
    kropka.setOutlineThickness(0.f);
    kropka.setPosition({305.f, 185.f});

    ustaw_tekst(podpowiedz, N_("Aby zagrac z nowymi ustawieniami wcisnij \"R\""), 16,
                sf::Text::Bold, 300.f, 70.f);

    guzik.nadaj(guzik_opcji);

    // A square rather than the dot: the five boxes choose one of them, this one is on or off.
    kratka_znakow.setSize({20.f, 20.f});
    kratka_znakow.setPosition({300.f, 100.f + 40.f * 5});
    kratka_znakow.setFillColor(sf::Color::Transparent);
    kratka_znakow.setOutlineThickness(4.f);
    kratka_znakow.setOutlineColor(sf::Color::Black);
    znacznik.setSize({10.f, 10.f});
    znacznik.setPosition({305.f, 105.f + 40.f * 5});
    znacznik.setFillColor(sf::Color::Black);
    ustaw_tekst(opis_znakow, N_("znaki kolor\xF3w"), 16, sf::Text::Bold, 330.f, 100.f + 40.f * 5);
}

MENU_OPCJI::~MENU_OPCJI() = default;

void MENU_OPCJI::wybor_opcji(sf::CircleShape kursor) {
    for (int i = 0; i < 5; ++i) {
        if (nachodza(kursor.getGlobalBounds(), kratki[i].getGlobalBounds())) {
            kropka.setPosition(sf::Vector2f(pozycje_kropki[i][0], pozycje_kropki[i][1]));
            wybrana_liczba_kolorow = i + 3;
        }
    }
    if (nachodza(kursor.getGlobalBounds(), kratka_znakow.getGlobalBounds())) {
        znaki_kolorow = !znaki_kolorow;
    }
}

void MENU_OPCJI::wyswietl_opcje(sf::RenderWindow* okno) {
    if (stan_gry != stany::opcje) {
        return;
    }
    okno->draw(panel);
    for (int i = 0; i < 5; ++i) {
        okno->draw(kratki[i]);
        okno->draw(opisy_opcji[i]);
    }
    okno->draw(kropka);
    okno->draw(podpowiedz);
    okno->draw(kratka_znakow);
    okno->draw(opis_znakow);
    if (znaki_kolorow) {
        okno->draw(znacznik);
    }
}

void MENU_OPCJI::wyswietl_guzik(sf::RenderWindow* okno) {
    guzik.wyswietl(okno);
}
