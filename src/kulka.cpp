// One ball: its circle, its colour and the look of a selected ball.
#include "kulka.h"

KULKA::KULKA() : ksztalt(0.f, 30), zajeta(false), kolor(0), wybrana(false) {
    ksztalt.setOutlineThickness(2.f);
    ksztalt.setOutlineColor(sf::Color::Black);
    ksztalt.setRadius(21.f);
}

KULKA::~KULKA() = default;

void KULKA::zmien_kolor() {
    static const sf::Color kolory[] = {sf::Color::Red,    sf::Color::Green, sf::Color::Yellow,
                                       sf::Color::Blue,   sf::Color::Cyan,  sf::Color::White,
                                       sf::Color::Magenta};
    if (kolor >= 1 && kolor <= 7) {
        ksztalt.setFillColor(kolory[kolor - 1]);
    }
}
