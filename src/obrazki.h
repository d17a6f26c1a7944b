// Images embedded in the program: the flashlight's darkness and the window's icon.
#pragma once
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Window.hpp>
#include <cstddef>

// The flashlight's darkness: a black sheet with a soft round hole, as a PNG compiled into the
// program. It is generated from its rule by tools/generatory/ciemnosc.
extern const unsigned char dane_ciemnosci[];
extern const std::size_t dane_ciemnosci_rozmiar;

// The window's icon, drawn at build time by tools/generatory/ikona like the menu's icons, as a PNG.
extern const unsigned char dane_ikony_okna[];
extern const std::size_t dane_ikony_okna_rozmiar;

// The darkness's size, and the part of it that is not plain opaque black, with a black margin.
struct WYCINEK_CIEMNOSCI {
    sf::Vector2u rozmiar_arkusza;
    sf::Vector2u poczatek;  // the part's top-left pixel on the sheet
};

// Loads the darkness into the texture: the part of it that is not plain black, the rest to be
// drawn as black boxes, since a texture of the whole sheet holds megabytes of one colour; or,
// `caly`, the whole sheet, its part then the sheet itself. Should decoding ever fail, the
// texture stays empty and the overlay simply draws nothing, which is the least harmful way for
// it to go wrong.
WYCINEK_CIEMNOSCI ustawienie_ciemnosci(sf::Texture& tekstura, bool caly);

// Gives the window the game's icon for title bars, taskbars and window switchers. Should
// decoding fail, the window keeps the desktop's generic icon.
void ustawienie_ikony(sf::Window& okno);
