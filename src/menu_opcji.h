// MENU_OPCJI, the options panel with its OPCJE button.
#pragma once
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include "guzik.h"

// The options panel: the number of colours for the next game, 3 to 7. The choice applies
// at the next restart, not to the game on the board. Below them a sixth box switches the colour
// marks (znaki.h) on and off at once, in the game on the board too.
class MENU_OPCJI {
public:
    sf::RectangleShape panel;
    sf::RectangleShape kratki[5];
    sf::CircleShape kropka;
    sf::Text podpowiedz = pusty_tekst();
    sf::Text opisy_opcji[5] = {pusty_tekst(), pusty_tekst(), pusty_tekst(), pusty_tekst(),
                               pusty_tekst()};
    int wybrana_liczba_kolorow;
    short pozycje_kropki[5][2];
    GUZIK guzik;                       // "OPCJE"
    sf::RectangleShape kratka_znakow;  // the sixth box, below the five
    sf::RectangleShape znacznik;       // fills the sixth box while the marks are on
    sf::Text opis_znakow = pusty_tekst();

    MENU_OPCJI();
    virtual ~MENU_OPCJI();
    MENU_OPCJI(const MENU_OPCJI&) = delete;
    MENU_OPCJI& operator=(const MENU_OPCJI&) = delete;

    void wybor_opcji(sf::CircleShape kursor);
    void wyswietl_opcje(sf::RenderWindow* okno);
    void wyswietl_guzik(sf::RenderWindow* okno);
};
