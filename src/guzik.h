#pragma once
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>

// A side-panel push button. It only tells whether a press hit it; its owner acts on that.
class GUZIK {
public:
    bool wcisniety;  // the last press tested hit this button
    sf::RectangleShape prostokat;
    sf::Text napis;

    GUZIK();
    virtual ~GUZIK();
    GUZIK(const GUZIK&) = delete;
    GUZIK& operator=(const GUZIK&) = delete;

    // Width, height, top-left x and y, 8-bit caption, caption offset x and y.
    void nadaj(int szerokosc, int wysokosc, int x, int y, std::string tekst, int przesuniecie_x,
               int przesuniecie_y);
    // The box with its outline is the hit area; the caption never is.
    bool wciskaj(sf::CircleShape kursor);
    void wyswietl(sf::RenderWindow* okno);
};
