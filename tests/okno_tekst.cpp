// The game's 8-bit texts in its own font: "ó" (0xF3 in Windows-1250) must come out as ó, and every
// text stands where it stood on SFML 2.
#include <gtest/gtest.h>

#include "czcionka.h"
#include "gra_w_oknie.h"
#include "napisy.h"
#include "odczyt.h"
#include "serwer_x.h"
#include "zgodnosc_sfml.h"

namespace okno {
namespace {

int tusz(const Zrzut& z, Kolor tlo) {
    int ile = 0;
    for (int y = 0; y < z.wysokosc(); ++y) {
        for (int x = 0; x < z.szerokosc(); ++x) {
            ile += z(x, y) != tlo ? 1 : 0;
        }
    }
    return ile;
}

TEST(Czcionka, EightBitOAcuteDrawsTheGlyphOfUPlus00F3) {
    const Kolor tlo{255, 255, 255};
    const auto rysuj = [&](const sf::String& tekst) {
        return narysuj({tekst, 40, sf::Text::Regular, 10.f, 10.f}, tlo);
    };
    const Zrzut z_bajtu = rysuj(napis_8bit("\xF3"));
    ASSERT_GT(tusz(z_bajtu, tlo), 0) << "nothing drawn";
    const Zrzut o_kreskowane = rysuj(unikod(U"\u00F3"));
    EXPECT_TRUE(z_bajtu == o_kreskowane) << z_bajtu.opis_roznic(o_kreskowane);

    // What a wrong decoding would show instead: the font's box for a code point it lacks, or
    // the letter without its accent.
    EXPECT_TRUE(z_bajtu != rysuj(unikod(U"\uFFFF")));
    EXPECT_TRUE(z_bajtu != rysuj(unikod(U"o")));
}

TEST(OknoTekst, OptionsLabelShowsTheOWithAcute) {
    GraWOknie gra;
    const Punkt opcje = srodek(Guzik::opcje);
    gra.klik(opcje.x, opcje.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 3; }));
    const Zrzut z = gra.zrzut();

    // The third of the five options, 40 px apart from y = 100: the default. It is the game's
    // 8-bit text, and it is also exactly the letters with U+00F3 in the middle, whatever the
    // game's decoding.
    const auto etykieta = [](const Tekst& tekst) {
        return NapisGry{tekst, 16, sf::Text::Bold, 330.f, 180.f};
    };
    for (const Tekst& dobry :
         {Tekst("5 kolor\xF3w (domyslne)"), Tekst(unikod(U"5 kolor\u00F3w (domyslne)"))}) {
        const Porownanie zgodnosc = porownaj(z, etykieta(dobry), kPanel);
        EXPECT_TRUE(zgodnosc.zgodne()) << zgodnosc.opis();
    }
    // The comparison does tell: the letter without its accent, or a byte left undecoded, fails.
    for (const Tekst& zly : {Tekst("5 kolorow (domyslne)"), Tekst("5 kolor\x81w (domyslne)")}) {
        const Porownanie roznica = porownaj(z, etykieta(zly), kPanel);
        EXPECT_FALSE(roznica.zgodne()) << roznica.opis();
    }
}

// The window tests compare the game's texts with texts the test program draws through the same
// code, so a text placed wrongly on one SFML line would be drawn wrongly on both sides. These
// boxes pin the placement itself: they are what SFML 2.5.1 with Debian 12's FreeType gives the
// game's texts. Glyphs differ a little between library versions, up to a pixel on SFML 2.6 with
// Debian 13's FreeType and up to two on SFML 3.1 with testing's (a bold stroke a little heavier,
// an advance a little longer), so each edge may move that far; a text placed by anything but
// its position moves farther (each of these starts at least 4 pixels below its position).
constexpr float kRoznicaGlifow = 2.f;
TEST(Czcionka, TheGamesTextsKeepTheBoundsTheyHaveOnSfml2) {
    SerwerX::wspolny();  // the glyphs go into a texture, which wants a display
    ustawienie_czcionki();
    struct Przypadek {
        const char* napis;
        unsigned rozmiar;
        std::uint32_t styl;
        float x, y;
        KRAWEDZIE granice;
    };
    const Przypadek przypadki[] = {
        {"LATARKA", 14, sf::Text::Bold, 53.f, 423.f, {53.f, 427.f, 121.f, 437.f}},
        {"0", 24, sf::Text::Regular, 100.f, 100.f, {101.f, 107.f, 113.f, 124.f}},
        {"Koniec gry!", 50, sf::Text::Regular, 380.f, 240.f, {384.f, 254.f, 625.f, 300.f}},
        {"- 5 kolor\xF3w", 16, sf::Text::Bold, 330.f, 180.f, {331.f, 184.f, 418.f, 196.f}},
        {"Pomoc\nGra polega", 20, sf::Text::Regular, 260.f, 50.f, {261.f, 56.f, 361.f, 97.f}},
    };
    for (const Przypadek& p : przypadki) {
        sf::Text tekst = pusty_tekst();
        ustaw_tekst(tekst, p.napis, p.rozmiar, p.styl, p.x, p.y);
        const KRAWEDZIE k = krawedzie(tekst.getGlobalBounds());
        EXPECT_NEAR(k.lewo, p.granice.lewo, kRoznicaGlifow) << p.napis;
        EXPECT_NEAR(k.gora, p.granice.gora, kRoznicaGlifow) << p.napis;
        EXPECT_NEAR(k.prawo, p.granice.prawo, kRoznicaGlifow) << p.napis;
        EXPECT_NEAR(k.dol, p.granice.dol, kRoznicaGlifow) << p.napis;
    }
}

}  // namespace
}  // namespace okno
