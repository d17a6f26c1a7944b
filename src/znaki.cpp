// The colour marks: seven shapes, their black or white, and whether the player asked for them.
#include "znaki.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

double jasnosc(sf::Color kolor) {
    const auto liniowo = [](std::uint8_t kanal) {
        const double c = kanal / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * liniowo(kolor.r) + 0.7152 * liniowo(kolor.g) + 0.0722 * liniowo(kolor.b);
}

// The marks are laid out for a ball of radius 21 around its centre, at (0, 0); their parts
// are bars 3 to 4 wide, so that even a selected ball's, shrunk, at a scale of 1 draws each
// stroke at least three pixels wide. The seven differ in kind (dot, outline, strokes and their
// directions), not in size, so that no two of them are told apart by their size alone.
constexpr float kPromien = 21.f;

// A bar `dlugosc` long and `grubosc` wide through (x, y), turned by `kat` degrees. A polygon
// turned by hand rather than a turned rectangle, which SFML 2 and 3 spell differently.
sf::ConvexShape kreska(float dlugosc, float grubosc, float x, float y, float kat) {
    const float rad = kat * 3.14159265f / 180.f;
    const sf::Vector2f wzdluz(std::cos(rad) * dlugosc / 2.f, std::sin(rad) * dlugosc / 2.f);
    const sf::Vector2f wszerz(-std::sin(rad) * grubosc / 2.f, std::cos(rad) * grubosc / 2.f);
    const sf::Vector2f srodek(x, y);
    sf::ConvexShape kreska(4);
    kreska.setPoint(0, srodek - wzdluz - wszerz);
    kreska.setPoint(1, srodek + wzdluz - wszerz);
    kreska.setPoint(2, srodek + wzdluz + wszerz);
    kreska.setPoint(3, srodek - wzdluz + wszerz);
    return kreska;
}

// An outline of a convex polygon, drawn inside its corners.
sf::ConvexShape obrys(std::initializer_list<sf::Vector2f> punkty, float grubosc) {
    sf::ConvexShape ksztalt(punkty.size());
    std::size_t i = 0;
    for (const sf::Vector2f& punkt : punkty) {
        ksztalt.setPoint(i++, punkt);
    }
    ksztalt.setFillColor(sf::Color::Transparent);
    ksztalt.setOutlineThickness(-grubosc);
    return ksztalt;
}

void rysuj(sf::RenderTarget& cel, sf::Shape& ksztalt, sf::Color kolor,
           const sf::Transform& przeksztalcenie) {
    if (ksztalt.getOutlineThickness() != 0.f) {
        ksztalt.setOutlineColor(kolor);
    } else {
        ksztalt.setFillColor(kolor);
    }
    cel.draw(ksztalt, sf::RenderStates(przeksztalcenie));
}

}  // namespace

double kontrast(sf::Color a, sf::Color b) {
    const double ja = jasnosc(a) + 0.05;
    const double jb = jasnosc(b) + 0.05;
    return ja > jb ? ja / jb : jb / ja;
}

sf::Color kolor_znaku(int kod) {
    // Worked out once from the balls' own fills, so the marks follow the balls' colours.
    static const std::array<sf::Color, 8> kolory = [] {
        std::array<sf::Color, 8> tabela{};
        for (int k = 1; k <= 7; ++k) {
            KULKA kulka;
            kulka.kolor = k;
            kulka.zmien_kolor();
            const sf::Color tlo = kulka.ksztalt.getFillColor();
            tabela[static_cast<std::size_t>(k)] =
                kontrast(tlo, sf::Color::Black) >= kontrast(tlo, sf::Color::White)
                    ? sf::Color::Black
                    : sf::Color::White;
        }
        return tabela;
    }();
    return kod >= 1 && kod <= 7 ? kolory[static_cast<std::size_t>(kod)] : sf::Color::Black;
}

void rysuj_znak(sf::RenderTarget& cel, const KULKA& kulka) {
    if (kulka.kolor < 1 || kulka.kolor > 7) {
        return;
    }
    const float promien = kulka.ksztalt.getRadius();
    const sf::Vector2f srodek = kulka.ksztalt.getPosition() + sf::Vector2f(promien, promien);
    sf::Transform przeksztalcenie;
    przeksztalcenie.translate(srodek);
    przeksztalcenie.scale({promien / kPromien, promien / kPromien});
    const sf::Color kolor = kolor_znaku(kulka.kolor);

    switch (kulka.kolor) {
        case 1: {  // red: a dot
            sf::CircleShape kropka(7.f, 40);
            kropka.setOrigin({7.f, 7.f});
            rysuj(cel, kropka, kolor, przeksztalcenie);
            break;
        }
        case 2: {  // green: a triangle's outline, point up
            sf::ConvexShape trojkat = obrys({{0.f, -10.f}, {11.5f, 10.f}, {-11.5f, 10.f}}, 3.5f);
            rysuj(cel, trojkat, kolor, przeksztalcenie);
            break;
        }
        case 3: {  // yellow: a plus
            sf::ConvexShape poziomo = kreska(20.f, 4.f, 0.f, 0.f, 0.f);
            sf::ConvexShape pionowo = kreska(20.f, 4.f, 0.f, 0.f, 90.f);
            rysuj(cel, poziomo, kolor, przeksztalcenie);
            rysuj(cel, pionowo, kolor, przeksztalcenie);
            break;
        }
        case 4: {  // blue: a ring
            sf::CircleShape pierscien(10.f, 40);
            pierscien.setOrigin({10.f, 10.f});
            pierscien.setFillColor(sf::Color::Transparent);
            pierscien.setOutlineThickness(-3.5f);
            rysuj(cel, pierscien, kolor, przeksztalcenie);
            break;
        }
        case 5: {  // cyan: a cross of two diagonals
            sf::ConvexShape pierwsza = kreska(20.f, 4.f, 0.f, 0.f, 45.f);
            sf::ConvexShape druga = kreska(20.f, 4.f, 0.f, 0.f, -45.f);
            rysuj(cel, pierwsza, kolor, przeksztalcenie);
            rysuj(cel, druga, kolor, przeksztalcenie);
            break;
        }
        case 6: {  // white: two bars, one above the other
            sf::ConvexShape gorna = kreska(20.f, 4.f, 0.f, -5.f, 0.f);
            sf::ConvexShape dolna = kreska(20.f, 4.f, 0.f, 5.f, 0.f);
            rysuj(cel, gorna, kolor, przeksztalcenie);
            rysuj(cel, dolna, kolor, przeksztalcenie);
            break;
        }
        default: {  // magenta: a diamond's outline
            sf::ConvexShape romb =
                obrys({{0.f, -11.f}, {11.f, 0.f}, {0.f, 11.f}, {-11.f, 0.f}}, 3.f);
            rysuj(cel, romb, kolor, przeksztalcenie);
            break;
        }
    }
}

bool znaki_ze_startu(int argc, const char* const* argv, const char* zmienna) {
    bool znaki = zmienna != nullptr && std::strcmp(zmienna, "1") == 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--znaki") == 0) {
            znaki = true;
        } else {
            std::fprintf(stderr,
                         "zelvon: unknown option \"%s\" ignored; --znaki shows colour marks\n",
                         argv[i]);
        }
    }
    return znaki;
}
