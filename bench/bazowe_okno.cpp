// The least a program like the game costs: the same window, the same frame limit and the same
// graphics module, but nothing drawn. bench/wydajnosc.sh holds the game against it, so what
// SFML, OpenGL and the X server cost anyway is not charged to the game.
#include <SFML/Graphics.hpp>
#include <optional>

#include "zgodnosc_sfml.h"

int main() {
    sf::RenderWindow okno(tryb_okna(800, 600, 32), "Zelvon baseline",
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
