// SPECJALNE, the flashlight's darkness, and INFORMACJE, the help panel.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "obrazki.h"

#include "zgodnosc_sfml.h"

// The flashlight: darkness over the whole window but for a soft disc at the pointer. The dark
// sheet is drawn as its one part that is not plain black, a texture, and black boxes round it.
class SPECJALNE {
public:
    sf::Texture tekstura;
    sf::Sprite ciemnosc{tekstura};  // refers to `tekstura`, so the object never moves
    sf::RectangleShape czern[4];    // above, below, left and right of the part
    bool widoczny;

    SPECJALNE();
    virtual ~SPECJALNE();
    SPECJALNE(const SPECJALNE&) = delete;
    SPECJALNE& operator=(const SPECJALNE&) = delete;

    void wyswietl(sf::RenderTarget* okno);
    // Puts the disc 5 px right of and 5 px above the pointer at (x, y), in the game's pixels:
    // in a scaled window the pointer falls between them.
    void zmien_pozycje(float x, float y);

private:
    void poloz(sf::Vector2f arkusz);  // everything placed for the sheet's top-left at `arkusz`

    WYCINEK_CIEMNOSCI wycinek_;
};

// The help text shown over the board in state 0.
std::string tekst_pomocy_8bit();

class INFORMACJE {
public:
    sf::RectangleShape panel;
    sf::Text tekst_pomocy = pusty_tekst();

    INFORMACJE();
    virtual ~INFORMACJE();
    INFORMACJE(const INFORMACJE&) = delete;
    INFORMACJE& operator=(const INFORMACJE&) = delete;

    void wyswietl(sf::RenderWindow* okno);
};
