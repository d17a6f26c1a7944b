// The side-panel push button: its box, caption and hit test.
#include "guzik.h"

#include <cmath>

#include "czcionka.h"
#include "zgodnosc_sfml.h"

GUZIK::GUZIK() : wcisniety(false) {}

GUZIK::~GUZIK() = default;

void GUZIK::nadaj(int szerokosc, int wysokosc, int x, int y, std::string tekst, int przesuniecie_x,
                  int przesuniecie_y) {
    wcisniety = false;
    prostokat.setSize(sf::Vector2f(static_cast<float>(szerokosc), static_cast<float>(wysokosc)));
    prostokat.setPosition({static_cast<float>(x), static_cast<float>(y)});
    prostokat.setFillColor(sf::Color(107, 186, 124, 255));
    prostokat.setOutlineThickness(2.f);
    prostokat.setOutlineColor(sf::Color::Black);
    ustaw_tekst(napis, tekst, 14, sf::Text::Bold, static_cast<float>(x + przesuniecie_x),
                static_cast<float>(y + przesuniecie_y));
    // The offsets were measured for the Polish captions; a caption in another language stands
    // in the middle of its box.
    if (napis.getString() != napis_8bit(tekst)) {
        const KRAWEDZIE granice = krawedzie(napis.getGlobalBounds());
        const float od_lewej = granice.lewo - napis.getPosition().x;
        const float wolne = static_cast<float>(szerokosc) - (granice.prawo - granice.lewo);
        ustaw_tekst(napis, tekst, 14, sf::Text::Bold,
                    std::round(static_cast<float>(x) + wolne / 2.f - od_lewej),
                    static_cast<float>(y + przesuniecie_y));
    }
}

void GUZIK::nadaj(const UKLAD_GUZIKA& uklad) {
    nadaj(uklad.szerokosc, uklad.wysokosc, uklad.x, uklad.y, uklad.napis, uklad.przesuniecie_x,
          uklad.przesuniecie_y);
}

bool GUZIK::wciskaj(sf::CircleShape kursor) {
    wcisniety = nachodza(prostokat.getGlobalBounds(), kursor.getGlobalBounds());
    return wcisniety;
}

void GUZIK::wyswietl(sf::RenderWindow* okno) {
    okno->draw(prostokat);
    okno->draw(napis);
}
