// Build-time generator for the flashlight's darkness: a black sheet with a soft round hole.
// The image is computed from its rule rather than drawn, so it can be reproduced exactly;
// the result is committed as assets/ciemnosc.png and compiled into the game.
//   ciemnosc <output .png>
//
// The PNG goes through tools/generatory/png.cpp: SFML's own writer made a 110 KB file of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "png.h"

namespace {

constexpr std::uint32_t szerokosc = 1700;
constexpr std::uint32_t wysokosc = 1300;
constexpr double srodek_x = 825.0;
constexpr double srodek_y = 575.0;
// The hole is a touch taller than wide.
constexpr double splaszczenie = 0.98;
constexpr double promien_jasny = 44.0;
constexpr double promien_ciemny = 124.0;
constexpr double srodek_zbocza = 84.0;
constexpr double rozmycie = 16.0;

double dystrybuanta(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The edge follows a normal CDF cut off at +-2.5 sigma and rescaled, so it reaches exactly 0 and
// 1 at the two radii instead of leaving a faint seam there.
double zaciemnienie(std::uint32_t x, std::uint32_t y) {
    const double dx = x - srodek_x;
    const double dy = (y - srodek_y) / splaszczenie;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho <= promien_jasny)
        return 0.0;
    if (rho >= promien_ciemny)
        return 1.0;
    const double brzeg = (promien_ciemny - srodek_zbocza) / rozmycie;
    const double dol = dystrybuanta(-brzeg);
    return (dystrybuanta((rho - srodek_zbocza) / rozmycie) - dol) / (dystrybuanta(brzeg) - dol);
}

std::vector<std::uint8_t> piksele() {
    std::vector<std::uint8_t> wynik(4 * std::size_t{szerokosc} * wysokosc);
    for (std::uint32_t y = 0; y < wysokosc; ++y) {
        for (std::uint32_t x = 0; x < szerokosc; ++x) {
            std::uint8_t* piksel = &wynik[4 * (std::size_t{y} * szerokosc + x)];
            const auto alfa = static_cast<std::uint8_t>(std::lround(255.0 * zaciemnienie(x, y)));
            // Fully clear pixels are white; with alpha 0 the colour never shows.
            const std::uint8_t kolor = alfa > 0 ? 0 : 255;
            std::fill_n(piksel, 3, kolor);
            piksel[3] = alfa;
        }
    }
    return wynik;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ciemnosc <output.png>\n");
        return 2;
    }
    if (!png::zapisz(argv[1], png::zakoduj_rgba(szerokosc, wysokosc, piksele()))) {
        std::fprintf(stderr, "ciemnosc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
