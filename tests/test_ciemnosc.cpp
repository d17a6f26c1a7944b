// The flashlight's darkness: the embedded PNG follows its rule and is what the generator makes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "obrazki.h"
#include "zgodnosc_sfml.h"

namespace {

constexpr unsigned szerokosc = 1700;
constexpr unsigned wysokosc = 1300;

// The rule written out again, independently of tools/generatory/ciemnosc.cpp.
int alfa_z_reguly(unsigned x, unsigned y) {
    const auto fi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    const double rho = std::hypot(x - 825.0, (y - 575.0) / 0.98);
    if (rho <= 44)
        return 0;
    if (rho >= 124)
        return 255;
    return static_cast<int>(
        std::lround(255 * (fi((rho - 84) / 16) - fi(-2.5)) / (fi(2.5) - fi(-2.5))));
}

const sf::Image& osadzona() {
    static const sf::Image obraz = [] {
        sf::Image o;
        EXPECT_TRUE(o.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar));
        return o;
    }();
    return obraz;
}

TEST(Ciemnosc, EmbeddedPngDecodesToFullSize) {
    EXPECT_EQ(osadzona().getSize(), sf::Vector2u(szerokosc, wysokosc));
}

TEST(Ciemnosc, EveryPixelFollowsTheRule) {
    const sf::Image& obraz = osadzona();
    ASSERT_EQ(obraz.getSize(), sf::Vector2u(szerokosc, wysokosc));
    // Report only the first offender of each kind: millions of failures would bury the cause.
    int zle_alfa = 0, zly_kolor = 0;
    for (unsigned y = 0; y < wysokosc; ++y) {
        for (unsigned x = 0; x < szerokosc; ++x) {
            const sf::Color c = piksel(obraz, x, y);
            const int oczekiwana = alfa_z_reguly(x, y);
            if (std::abs(c.a - oczekiwana) > 2 && zle_alfa++ == 0) {
                ADD_FAILURE() << "alpha at (" << x << ", " << y << ") is " << int{c.a}
                              << ", the rule gives " << oczekiwana;
            }
            const std::uint8_t kolor = c.a > 0 ? 0 : 255;
            if ((c.r != kolor || c.g != kolor || c.b != kolor) && zly_kolor++ == 0) {
                ADD_FAILURE() << "colour at (" << x << ", " << y << ") is " << int{c.r} << ","
                              << int{c.g} << "," << int{c.b} << " with alpha " << int{c.a};
            }
        }
    }
    EXPECT_EQ(zle_alfa, 0);
    EXPECT_EQ(zly_kolor, 0);
}

// The reference profile along the axes through the centre. The rule with plain rounding
// reproduces it within 2 levels, not exactly: vertically at 70, 75 and 80 px it gives
// 54, 81 and 112.
TEST(Ciemnosc, AxisProfileMatchesReference) {
    struct Punkt {
        int r, poziomo, pionowo;
    };
    constexpr std::array<Punkt, 17> profil = {{{45, 0, 1},
                                               {50, 2, 3},
                                               {55, 6, 9},
                                               {60, 15, 19},
                                               {65, 28, 34},
                                               {70, 47, 56},
                                               {75, 72, 83},
                                               {80, 102, 114},
                                               {85, 133, 145},
                                               {90, 165, 176},
                                               {95, 193, 202},
                                               {100, 216, 223},
                                               {105, 233, 238},
                                               {110, 244, 247},
                                               {115, 251, 252},
                                               {120, 254, 254},
                                               {125, 255, 255}}};
    const sf::Image& obraz = osadzona();
    ASSERT_EQ(obraz.getSize(), sf::Vector2u(szerokosc, wysokosc));
    for (const Punkt& p : profil) {
        for (int strona : {-1, 1}) {
            SCOPED_TRACE("r = " + std::to_string(p.r * strona));
            EXPECT_NEAR(piksel(obraz, 825 + strona * p.r, 575).a, p.poziomo, 2);
            EXPECT_NEAR(piksel(obraz, 825, 575 + strona * p.r).a, p.pionowo, 2);
        }
    }
    // The centre of the hole is fully clear, the corners fully dark.
    EXPECT_EQ(piksel(obraz, 825, 575).a, 0);
    EXPECT_EQ(piksel(obraz, 0, 0).a, 255);
    EXPECT_EQ(piksel(obraz, szerokosc - 1, wysokosc - 1).a, 255);
}

// A rule changed in the generator without regenerating the asset would ship the old image.
TEST(Ciemnosc, CommittedPngIsWhatTheGeneratorMakesNow) {
    const std::filesystem::path plik = std::filesystem::temp_directory_path() /
                                       ("zelvon-ciemnosc-" + std::to_string(::getpid()) + ".png");
    const std::string polecenie =
        std::string("\"") + ZELVON_GENERATOR_CIEMNOSCI + "\" \"" + plik.string() + "\"";
    ASSERT_EQ(std::system(polecenie.c_str()), 0) << polecenie;
    sf::Image swiezy;
    const bool wczytany = swiezy.loadFromFile(plik.string());
    std::filesystem::remove(plik);
    ASSERT_TRUE(wczytany);

    const sf::Image& obraz = osadzona();
    ASSERT_EQ(swiezy.getSize(), obraz.getSize());
    const std::size_t bajty = std::size_t{4} * obraz.getSize().x * obraz.getSize().y;
    EXPECT_EQ(std::memcmp(swiezy.getPixelsPtr(), obraz.getPixelsPtr(), bajty), 0);
}

}  // namespace
