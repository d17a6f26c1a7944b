// The least a program like the game costs: the same window, the same frame limit and the same
// graphics module, but nothing drawn. bench/wydajnosc.sh holds the game against it, so what
// SFML, OpenGL and the X server cost anyway is not charged to the game.
#include <SFML/Graphics.hpp>

int main() {
    sf::RenderWindow okno(sf::VideoMode(800, 600, 32), "Zelvon baseline",
                          sf::Style::Titlebar | sf::Style::Close, sf::ContextSettings());
    okno.setFramerateLimit(30);
    sf::Event zdarzenie;
    while (okno.isOpen()) {
        while (okno.pollEvent(zdarzenie)) {
            if (zdarzenie.type == sf::Event::Closed) {
                okno.close();
            }
        }
        okno.clear(sf::Color::Black);
        okno.display();
    }
    return 0;
}
