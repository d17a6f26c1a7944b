// WYLOSOWANE, the preview of the next three balls' colours.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "kulka.h"

// The preview box: the colours of the next three balls, left to right in placement order.
class WYLOSOWANE {
public:
    KULKA nastepne[3];
    sf::RectangleShape ramka;

    WYLOSOWANE();
    virtual ~WYLOSOWANE();
    WYLOSOWANE(const WYLOSOWANE&) = delete;
    WYLOSOWANE& operator=(const WYLOSOWANE&) = delete;

    // Takes three consecutive colour codes (the board's `wylosowane`).
    void zmien_kolory(int* kody);
    // Applies the stored codes to the fills again.
    void zmien_kolory();
    void wyswietl(sf::RenderWindow* okno);
};
