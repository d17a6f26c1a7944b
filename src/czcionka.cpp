// The embedded font loaded into the global font, and 8-bit texts turned into screen text.
#include "czcionka.h"

#include <cmath>
#include <cstdio>

#include "jezyk.h"
#include "main.h"
#include "zgodnosc_sfml.h"

void ustawienie_czcionki() {
    wczytaj_czcionke(czcionka, dane_czcionki, dane_czcionki_rozmiar);
}

namespace {

// Windows-1250 bytes 0x80..0xFF; U+FFFD where the code page leaves a byte undefined.
constexpr char32_t kGornaPolowa[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// In a scaled window the glyphs are rasterised at the window's own size and shrunk back into
// the game's pixels, which the window's view enlarges again: each glyph pixel lands on one pixel
// of the window, as sharp as at 800x600. The text stands on a whole pixel of the window too, or
// its glyphs would be smeared over two. At a scale of 1 nothing changes.
void w_skali_okna(sf::Text& tekst, unsigned rozmiar, float x, float y) {
    tekst.setCharacterSize(static_cast<unsigned>(std::lround(static_cast<float>(rozmiar) * skala)));
    tekst.setScale({1.f / skala, 1.f / skala});
    tekst.setPosition({std::round(x * skala) / skala, std::round(y * skala) / skala});
}

}  // namespace

sf::String napis_8bit(const std::string& tekst) {
    std::u32string znaki;
    znaki.reserve(tekst.size());
    for (char c : tekst) {
        const auto bajt = static_cast<unsigned char>(c);
        znaki.push_back(bajt < 0x80 ? static_cast<char32_t>(bajt) : kGornaPolowa[bajt - 0x80]);
    }
    return sf::String::fromUtf32(znaki.begin(), znaki.end());
}

sf::String napis_liczby(int liczba) {
    char bufor[16];
    std::snprintf(bufor, sizeof bufor, "%i", liczba);
    return sf::String(bufor);
}

void ustaw_tekst(sf::Text& tekst, const std::string& napis, unsigned rozmiar, std::uint32_t styl,
                 float x, float y) {
    tekst.setFont(czcionka);
    // In the player's language where it has a catalogue; the Polish source keeps its 8-bit path.
    const std::string przeklad = przetlumacz(napis);
    tekst.setString(przeklad.empty() ? napis_8bit(napis)
                                     : sf::String::fromUtf8(przeklad.begin(), przeklad.end()));
    tekst.setFillColor(sf::Color::Black);
    tekst.setStyle(styl);
    w_skali_okna(tekst, rozmiar, x, y);
}

void przeskaluj_tekst(sf::Text& tekst) {
    // Made at a scale s of at least 1, the size is round(size * s) / s and the place round(x * s)
    // / s: within half a game pixel of the whole numbers every text is given.
    const auto rozmiar = static_cast<unsigned>(
        std::lround(static_cast<float>(tekst.getCharacterSize()) * tekst.getScale().x));
    w_skali_okna(tekst, rozmiar, std::round(tekst.getPosition().x),
                 std::round(tekst.getPosition().y));
}
