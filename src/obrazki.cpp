// The flashlight's darkness image loaded from the embedded PNG.
#include "obrazki.h"

void ustawienie_ciemnosci(sf::Texture& tekstura) {
    tekstura.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar);
}
