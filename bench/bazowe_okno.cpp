// The least a program like the game costs: the same window, the same frame limit and the same
// graphics module, but nothing drawn. bench/wydajnosc.sh holds the game against it, so what
// SFML, OpenGL and the X server cost anyway is not charged to the game.
//   bazowe_okno [WIDTH HEIGHT]   800x600 unless given, as the game's window at a scale
#include <SFML/Graphics.hpp>
#include <cstdlib>
#include <optional>

#include "zgodnosc_sfml.h"

int main(int argc, char** argv) {
    const unsigned szerokosc = argc > 2 ? static_cast<unsigned>(std::atoi(argv[1])) : 800;
    const unsigned wysokosc = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 600;
    sf::RenderWindow okno(tryb_okna(szerokosc, wysokosc, 32), "Zelvon baseline",
                          sf::Style::Titlebar | sf::Style::Close);
    okno.setFramerateLimit(30);
    while (okno.isOpen()) {
        while (const std::optional<ZDARZENIE> zdarzenie = nastepne_zdarzenie(okno)) {
            if (zdarzenie->rodzaj == ZDARZENIE::zamkniecie) {
                okno.close();
            }
        }
        okno.clear(sf::Color::Black);
        okno.display();
    }
    return 0;
}
