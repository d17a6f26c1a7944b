// The generators' own PNG writer: what it writes reads back as the same pixels.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <random>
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

// One or two distinct symbols make a Huffman code that strict decoders refuse unless it is
// padded out; a lone pixel hits that for the literals and for the unused distances.
TEST(Png, SinglePixelRoundTrips) {
    sprawdz_w_obie_strony(1, 1, {200, 10, 30, 128});
    sprawdz_w_obie_strony(1, 1, {0, 0, 0, 0});
}

// Noise leaves almost nothing to match: nearly all literals, every byte value, long codes.
TEST(Png, NoiseRoundTrips) {
    sprawdz_w_obie_strony(37, 23, losowe(4 * 37 * 23, 7));
}

// Flat areas and repeated rows: the longest matches, short distances, and the "up" filter
// turning whole rows into zeros.
TEST(Png, RunsAndRepeatedRowsRoundTrip) {
    constexpr std::uint32_t szerokosc = 300, wysokosc = 200;
    Bajty piksele(4 * szerokosc * wysokosc);
    for (std::uint32_t y = 0; y < wysokosc; ++y) {
        for (std::uint32_t x = 0; x < szerokosc; ++x) {
            std::uint8_t* p = &piksele[4 * (y * szerokosc + x)];
            p[0] = static_cast<std::uint8_t>(x / 7 * 13);
            p[1] = static_cast<std::uint8_t>(y < 100 ? 40 : y);
            p[2] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 0);
            p[3] = static_cast<std::uint8_t>(x < 150 ? 255 : x);
        }
    }
    sprawdz_w_obie_strony(szerokosc, wysokosc, piksele);
}

// Deflate reaches back 32768 bytes and no further. A one-row image repeats itself first at
// exactly that distance, then just beyond it, where a match must not be taken.
TEST(Png, MatchesStayInsideTheWindow) {
    constexpr std::uint32_t szerokosc = 20000;
    Bajty piksele = losowe(4 * szerokosc, 11);
    for (std::size_t i = 32768; i < 65536; ++i)
        piksele[i] = piksele[i - 32768];
    for (std::size_t i = 65536; i < piksele.size(); ++i)
        piksele[i] = piksele[i - 33000];
    sprawdz_w_obie_strony(szerokosc, 1, piksele);
}

}  // namespace
