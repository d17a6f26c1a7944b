// The game's 8-bit texts must show their Polish letter whatever the user's locale is.
#include <gtest/gtest.h>

#include <clocale>

#include "czcionka.h"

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
