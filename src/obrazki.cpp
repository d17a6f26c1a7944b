// The embedded images put to use: the darkness as a texture, the icon on the window.
#include "obrazki.h"

#include <SFML/Graphics/Image.hpp>

#include "zgodnosc_sfml.h"

void ustawienie_ciemnosci(sf::Texture& tekstura) {
    (void)tekstura.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar);
}

void ustawienie_ikony(sf::Window& okno) {
    sf::Image ikona;
    if (ikona.loadFromMemory(dane_ikony_okna, dane_ikony_okna_rozmiar)) {
        ustaw_ikone(okno, ikona);
    }
}
