// The flashlight's darkness image, embedded in the program.
#pragma once
#include <SFML/Graphics/Texture.hpp>
#include <cstddef>

// The flashlight's darkness: a black sheet with a soft round hole, as a PNG compiled into the
// program. It is generated from its rule by tools/ciemnosc.
extern const unsigned char dane_ciemnosci[];
extern const std::size_t dane_ciemnosci_rozmiar;

// Loads the darkness into the texture. Should decoding ever fail, the texture stays empty and
// the overlay simply draws nothing, which is the least harmful way for it to go wrong.
void ustawienie_ciemnosci(sf::Texture& tekstura);
