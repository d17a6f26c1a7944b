// The desktop icons the build draws: sizes, the game's colours, smooth edges, one picture.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "zgodnosc_sfml.h"

namespace {

// The icons as the build made them for installing, one file per size.
const sf::Image& ikona(unsigned rozmiar) {
    static std::map<unsigned, sf::Image> wczytane;
    auto it = wczytane.find(rozmiar);
    if (it == wczytane.end()) {
        sf::Image obraz;
        const std::string plik =
            std::string(ZELVON_KATALOG_IKON) + "/zelvon-" + std::to_string(rozmiar) + ".png";
        EXPECT_TRUE(obraz.loadFromFile(plik)) << plik;
        it = wczytane.emplace(rozmiar, obraz).first;
    }
    return it->second;
}

// A point of the 64-unit drawing, sampled in the 256-px icon.
sf::Color w_punkcie(double x, double y) {
    return piksel(ikona(256), static_cast<unsigned>(x * 4), static_cast<unsigned>(y * 4));
}

TEST(Ikona, EachSizeIsASquareOfThatSize) {
    for (unsigned rozmiar : {48u, 64u, 128u, 256u}) {
        EXPECT_EQ(ikona(rozmiar).getSize(), sf::Vector2u(rozmiar, rozmiar));
    }
}

// The balls, their rims and the cell in exactly the colours the game draws them with.
TEST(Ikona, UsesTheGamesColours) {
    ASSERT_EQ(ikona(256).getSize(), sf::Vector2u(256, 256));
    EXPECT_EQ(w_punkcie(18.5, 20.3), sf::Color(255, 0, 0));
    EXPECT_EQ(w_punkcie(45.5, 20.3), sf::Color(255, 255, 0));
    EXPECT_EQ(w_punkcie(32.0, 43.7), sf::Color(0, 0, 255));
    EXPECT_EQ(w_punkcie(30.0, 20.3), sf::Color::Black);  // the red ball's rim
    EXPECT_EQ(w_punkcie(32.0, 28.0), sf::Color(100, 100, 100));
    EXPECT_EQ(w_punkcie(3.0, 32.0), sf::Color(200, 200, 200));
    EXPECT_EQ(w_punkcie(0.5, 0.5).a, 0);
    EXPECT_EQ(w_punkcie(63.5, 63.5).a, 0);
}

// Stair-stepped circles would use nothing but the pure colours.
TEST(Ikona, EdgesAreSmooth) {
    const sf::Image& obraz = ikona(64);
    ASSERT_EQ(obraz.getSize(), sf::Vector2u(64, 64));
    const sf::Color czyste[] = {sf::Color(255, 0, 0),     sf::Color(255, 255, 0),
                                sf::Color(0, 0, 255),     sf::Color::Black,
                                sf::Color(100, 100, 100), sf::Color(200, 200, 200)};
    int posrednie = 0;
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            const sf::Color c = piksel(obraz, x, y);
            bool czysty = c.a == 0;
            for (const sf::Color& k : czyste)
                czysty = czysty || c == k;
            posrednie += czysty ? 0 : 1;
        }
    }
    // Three balls with two round edges each cross a few hundred pixels at this size.
    EXPECT_GT(posrednie, 200);

    // At 48 px the cell's edge falls mid-pixel: that pixel is partly transparent but keeps the
    // rim's colour, which it would lose if the colour were darkened by the coverage.
    const sf::Color brzeg = piksel(ikona(48), 24, 1);
    EXPECT_GT(brzeg.a, 60);
    EXPECT_LT(brzeg.a, 200);
    EXPECT_EQ(brzeg, sf::Color(200, 200, 200, brzeg.a));
}

// Every size shows the same picture: a bigger icon averaged down to 64 px matches the 64-px
// one. Colours are compared weighted by their alpha, as they are seen.
TEST(Ikona, AllSizesShowTheSamePicture) {
    const sf::Image& wzor = ikona(64);
    ASSERT_EQ(wzor.getSize(), sf::Vector2u(64, 64));
    for (unsigned rozmiar : {128u, 256u}) {
        SCOPED_TRACE(std::to_string(rozmiar) + " px");
        const sf::Image& duza = ikona(rozmiar);
        ASSERT_EQ(duza.getSize(), sf::Vector2u(rozmiar, rozmiar));
        const unsigned blok = rozmiar / 64;
        int rozne = 0;
        for (unsigned y = 0; y < 64; ++y) {
            for (unsigned x = 0; x < 64; ++x) {
                double srednia[4] = {0, 0, 0, 0};
                for (unsigned dy = 0; dy < blok; ++dy) {
                    for (unsigned dx = 0; dx < blok; ++dx) {
                        const sf::Color c = piksel(duza, x * blok + dx, y * blok + dy);
                        srednia[0] += c.r * c.a / 255.0;
                        srednia[1] += c.g * c.a / 255.0;
                        srednia[2] += c.b * c.a / 255.0;
                        srednia[3] += c.a;
                    }
                }
                const sf::Color w = piksel(wzor, x, y);
                const double oczekiwane[4] = {w.r * w.a / 255.0, w.g * w.a / 255.0,
                                              w.b * w.a / 255.0, static_cast<double>(w.a)};
                for (int k = 0; k < 4; ++k) {
                    const double roznica = srednia[k] / (blok * blok) - oczekiwane[k];
                    if (std::abs(roznica) > 20 && rozne++ == 0) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "), channel " << k
                                      << " differs by " << roznica;
                    }
                }
            }
        }
        EXPECT_EQ(rozne, 0);
    }
}

}  // namespace
