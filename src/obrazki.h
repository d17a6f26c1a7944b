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

// Loads the darkness into the texture. Should decoding ever fail, the texture stays empty and
// the overlay simply draws nothing, which is the least harmful way for it to go wrong.
void ustawienie_ciemnosci(sf::Texture& tekstura);

// Gives the window the game's icon for title bars, taskbars and window switchers. Should
// decoding fail, the window keeps the desktop's generic icon.
void ustawienie_ikony(sf::Window& okno);
