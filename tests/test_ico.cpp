// The Windows icon file: its directory as Windows reads it, and the icon the build made from the
// same drawing as the Linux icons.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico.h"

namespace {

using Bajty = std::vector<std::uint8_t>;

std::uint32_t czytaj(const Bajty& dane, std::size_t gdzie, int bajtow) {
    std::uint32_t wartosc = 0;
    for (int i = bajtow - 1; i >= 0; --i)
        wartosc = wartosc << 8 | dane.at(gdzie + i);
    return wartosc;
}

// One image as the icon's directory names it, with its stored bytes.
struct Wpis {
    std::uint32_t szerokosc, wysokosc, plaszczyzny, bity;
    Bajty dane;
};

// Reads the file the way Windows does: the header, then each directory entry pointing at its
// image. Fails the test on anything a reader would refuse.
std::vector<Wpis> rozbierz(const Bajty& plik) {
    std::vector<Wpis> wpisy;
    EXPECT_EQ(czytaj(plik, 0, 2), 0u) << "reserved";
    EXPECT_EQ(czytaj(plik, 2, 2), 1u) << "type: icon";
    const std::uint32_t ile = czytaj(plik, 4, 2);
    for (std::uint32_t i = 0; i < ile; ++i) {
        const std::size_t wpis = 6 + 16 * i;
        const std::uint32_t rozmiar = czytaj(plik, wpis + 8, 4);
        const std::uint32_t przesuniecie = czytaj(plik, wpis + 12, 4);
        EXPECT_LE(std::size_t{przesuniecie} + rozmiar, plik.size()) << "image " << i;
        if (std::size_t{przesuniecie} + rozmiar > plik.size())
            break;
        const std::uint32_t w = czytaj(plik, wpis, 1), h = czytaj(plik, wpis + 1, 1);
        wpisy.push_back(
            {w == 0 ? 256 : w, h == 0 ? 256 : h, czytaj(plik, wpis + 4, 2),
             czytaj(plik, wpis + 6, 2),
             Bajty(plik.begin() + przesuniecie, plik.begin() + przesuniecie + rozmiar)});
    }
    return wpisy;
}

Bajty wczytaj(const std::string& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    EXPECT_TRUE(plik.is_open()) << sciezka;
    return Bajty(std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>());
}

// Each image is stored whole at the offset its entry names, in order, the directory byte of a
// 256-px side being 0.
TEST(Ico, DirectoryPointsAtEachImage) {
    const std::vector<ico::Obraz> obrazy = {
        {16, {1, 2, 3}}, {255, {4}}, {256, {5, 6, 7, 8, 9}}, {1, {}}};
    const Bajty plik = ico::zloz(obrazy);
    ASSERT_EQ(plik.size(), 6u + 16 * 4 + 3 + 1 + 5);
    EXPECT_EQ(plik[6 + 16 * 2], 0);
    const std::vector<Wpis> wpisy = rozbierz(plik);
    ASSERT_EQ(wpisy.size(), obrazy.size());
    for (std::size_t i = 0; i < obrazy.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(wpisy[i].szerokosc, obrazy[i].bok);
        EXPECT_EQ(wpisy[i].wysokosc, obrazy[i].bok);
        EXPECT_EQ(wpisy[i].plaszczyzny, 1u);
        EXPECT_EQ(wpisy[i].bity, 32u);
        EXPECT_EQ(wpisy[i].dane, obrazy[i].png);
    }
}

TEST(Ico, RefusesWhatTheDirectoryCannotHold) {
    EXPECT_THROW(ico::zloz({}), std::invalid_argument);
    EXPECT_THROW(ico::zloz({{0, {1}}}), std::invalid_argument);
    EXPECT_THROW(ico::zloz({{16, {1}}, {257, {1}}}), std::invalid_argument);
}

// The icon built into the Windows game: every size Windows asks for, each a PNG of its size, and
// the sizes it shares with the Linux icons byte for byte the same picture.
TEST(Ico, BuiltIconIsTheLinuxIconsDrawing) {
    const std::string katalog = ZELVON_KATALOG_IKON;
    const std::vector<Wpis> wpisy = rozbierz(wczytaj(katalog + "/zelvon.ico"));
    std::vector<std::uint32_t> boki;
    for (const Wpis& wpis : wpisy) {
        SCOPED_TRACE(std::to_string(wpis.szerokosc) + " px");
        boki.push_back(wpis.szerokosc);
        sf::Image obraz;
        ASSERT_TRUE(obraz.loadFromMemory(wpis.dane.data(), wpis.dane.size()));
        EXPECT_EQ(obraz.getSize(), sf::Vector2u(wpis.szerokosc, wpis.wysokosc));
        if (wpis.szerokosc == 48 || wpis.szerokosc == 64) {
            EXPECT_EQ(wpis.dane,
                      wczytaj(katalog + "/zelvon-" + std::to_string(wpis.szerokosc) + ".png"));
        }
    }
    EXPECT_EQ(boki, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 256}));
}

}  // namespace
