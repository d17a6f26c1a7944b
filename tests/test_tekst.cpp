// The game's texts: their 8-bit strings show their Polish letters whatever the user's locale is,
// and a text follows the window to a new scale.
#include <gtest/gtest.h>

#include <clocale>

#include "czcionka.h"
#include "main.h"
#include "zgodnosc_sfml.h"

TEST(Napis8bit, DecodesTheGamesLettersAsWindows1250) {
    struct Przypadek {
        std::string bajty;
        std::u32string znaki;
    };
    const Przypadek przypadki[] = {
        {"Zelvon", U"Zelvon"},
        {"5 kolor\xF3w", U"5 kolor\u00F3w"},
        {"- 7 kolor\xF3w", U"- 7 kolor\u00F3w"},
        {"\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF",
         U"\u0104\u0105\u0106\u0107\u0118\u0119\u0141\u0142\u0143\u0144\u00D3\u00F3\u015A"
         U"\u015B\u0179\u017A\u017B\u017C"},
        {"\x80\x81", U"\u20AC\uFFFD"},  // the euro sign, and a byte the code page leaves out
        {"", U""},
    };
    for (const auto& p : przypadki) {
        const sf::String napis = napis_8bit(p.bajty);
        EXPECT_EQ(
            std::u32string(reinterpret_cast<const char32_t*>(napis.getData()), napis.getSize()),
            p.znaki)
            << p.bajty;
    }
}

TEST(Napis8bit, IgnoresTheProcessLocale) {
    // The C locale is what a desktop session without LANG gives the game.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(napis_8bit("\xF3")[0], 0x00F3u);
    std::locale::global(std::locale::classic());
    EXPECT_EQ(napis_8bit("kolor\xF3w").getSize(), 7u);
}

TEST(NapisLiczby, FormatsLikePercentI) {
    EXPECT_EQ(napis_liczby(0).toAnsiString(), "0");
    EXPECT_EQ(napis_liczby(354).toAnsiString(), "354");
    EXPECT_EQ(napis_liczby(-5).toAnsiString(), "-5");
    EXPECT_EQ(napis_liczby(2147483647).toAnsiString(), "2147483647");
    EXPECT_EQ(napis_liczby(-2147483647 - 1).toAnsiString(), "-2147483648");
}

// A window moved to a monitor of another DPI takes a new scale while the game goes on: every
// text made at the old one, made again at the new one, must be what the new scale would have
// made from the start, or its glyphs blur or it stands a pixel off.
TEST(PrzeskalujTekst, GivesWhatTheNewScaleWouldHaveMadeFromTheStart) {
    struct Przypadek {
        float stara;
        float nowa;
    };
    const Przypadek przypadki[] = {{1.f, 2.f},     {2.f, 1.f},    {1.f, 1.25f},
                                   {1.25f, 1.75f}, {1.5f, 1.25f}, {1.75f, 3.f},
                                   {4.f, 1.5f},    {1.3f, 2.5f},  {1.5f, 1.5f}};
    // Sizes and places as the game gives them: whole game pixels, every size it uses.
    const unsigned rozmiary[] = {14, 16, 18, 20, 24, 50};
    const float miejsca[] = {0.f, 53.f, 100.f, 303.f, 380.f, 799.f};
    const float dawna_skala = skala;
    for (const Przypadek& p : przypadki) {
        for (const unsigned rozmiar : rozmiary) {
            for (const float x : miejsca) {
                skala = p.nowa;
                sf::Text wzor = pusty_tekst();
                ustaw_tekst(wzor, "Koniec gry!", rozmiar, sf::Text::Bold, x, 600.f - x);
                skala = p.stara;
                sf::Text tekst = pusty_tekst();
                ustaw_tekst(tekst, "Koniec gry!", rozmiar, sf::Text::Bold, x, 600.f - x);
                skala = p.nowa;
                przeskaluj_tekst(tekst);
                SCOPED_TRACE(::testing::Message()
                             << p.stara << " -> " << p.nowa << ", size " << rozmiar << " at " << x);
                EXPECT_EQ(tekst.getCharacterSize(), wzor.getCharacterSize());
                EXPECT_EQ(tekst.getScale().x, wzor.getScale().x);
                EXPECT_EQ(tekst.getPosition().x, wzor.getPosition().x);
                EXPECT_EQ(tekst.getPosition().y, wzor.getPosition().y);
            }
        }
    }
    skala = dawna_skala;
}
