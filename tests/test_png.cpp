// The generators' PNG writer: its rows and filters read back as the same pixels.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "png.h"

namespace {

using Bajty = std::vector<std::uint8_t>;

// Encodes the pixels, decodes the file with SFML's reader and expects every byte back.
void sprawdz_w_obie_strony(std::uint32_t szerokosc, std::uint32_t wysokosc, const Bajty& piksele) {
    const Bajty plik = png::zakoduj_rgba(szerokosc, wysokosc, piksele);
    sf::Image obraz;
    ASSERT_TRUE(obraz.loadFromMemory(plik.data(), plik.size()));
    ASSERT_EQ(obraz.getSize(), sf::Vector2u(szerokosc, wysokosc));
    const std::uint8_t* odczytane = obraz.getPixelsPtr();
    for (std::size_t i = 0; i < piksele.size(); ++i) {
        ASSERT_EQ(odczytane[i], piksele[i]) << "pixel (" << i / 4 % szerokosc << ", "
                                            << i / 4 / szerokosc << "), channel " << i % 4;
    }
}

Bajty losowe(std::size_t ile, unsigned ziarno) {
    std::mt19937 generator(ziarno);
    std::uniform_int_distribution<int> bajt(0, 255);
    Bajty wynik(ile);
    for (auto& b : wynik)
        b = static_cast<std::uint8_t>(bajt(generator));
    return wynik;
}

// Every row is stored as its difference from the row above, modulo 256: the first row has
// nothing above it, a row darker than the one above wraps below zero, a row equal to it becomes
// zeros, and one pixel is both the first row and the last.
TEST(Png, RowsAndTheirFiltersRoundTrip) {
    struct Przypadek {
        const char* nazwa;
        std::uint32_t szerokosc, wysokosc;
        Bajty piksele;
    };
    Bajty schodki(4 * 5 * 40);
    for (std::size_t i = 0; i < schodki.size(); ++i) {
        const std::size_t y = i / (4 * 5);
        schodki[i] = static_cast<std::uint8_t>(y % 3 == 0 ? 250 - y : y * 7 + i % 4);
    }
    const Przypadek przypadki[] = {
        {"one pixel", 1, 1, {200, 10, 30, 128}},
        {"noise", 37, 23, losowe(4 * 37 * 23, 7)},
        {"rows up and down and repeated", 5, 40, schodki},
        {"one long row", 3000, 1, losowe(4 * 3000, 11)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        sprawdz_w_obie_strony(p.szerokosc, p.wysokosc, p.piksele);
    }
}

TEST(Png, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_THROW(png::zakoduj_rgba(2, 2, Bajty(4 * 3)), std::invalid_argument);
    EXPECT_THROW(png::zakoduj_rgba(0, 1, Bajty{}), std::invalid_argument);
}

}  // namespace
