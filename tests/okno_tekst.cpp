// The game's 8-bit texts in its own font: "ó" (0xF3 in Windows-1250) must come out as ó, and every
// text stands where it stood on SFML 2.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "czcionka.h"
#include "gra_w_oknie.h"
#include "guzik.h"
#include "jezyk.h"
#include "menu_opcji.h"
#include "napisy.h"
#include "odczyt.h"
#include "punkty.h"
#include "serwer_x.h"
#include "specjalne.h"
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

namespace okno {
namespace {

// The Polish source texts the game draws, as the template holds them (in UTF-8): the entries
// found in its sources.
std::vector<std::string> teksty_gry() {
    std::ifstream plik(ZELVON_SZABLON_PO);
    std::vector<std::string> teksty;
    bool ze_zrodel = false;
    std::string *biezacy = nullptr, linia;
    const auto odczytaj = [](const std::string& w_cudzyslowie) {
        std::string tekst;
        for (std::size_t i = 1; i + 1 < w_cudzyslowie.size(); ++i) {
            if (w_cudzyslowie[i] == '\\') {
                const char z = w_cudzyslowie[++i];
                tekst += z == 'n' ? '\n' : z;
            } else {
                tekst += w_cudzyslowie[i];
            }
        }
        return tekst;
    };
    while (std::getline(plik, linia)) {
        if (linia.rfind("#: ", 0) == 0) {
            ze_zrodel = linia.find(" src/") != std::string::npos;
            biezacy = nullptr;
        } else if (linia.rfind("msgid ", 0) == 0 && ze_zrodel) {
            teksty.push_back(odczytaj(linia.substr(6)));
            biezacy = &teksty.back();
        } else if (!linia.empty() && linia[0] == '"' && biezacy != nullptr) {
            *biezacy += odczytaj(linia);
        } else {
            biezacy = nullptr;
        }
    }
    return teksty;
}

struct Pudelko {
    float lewo, gora, prawo, dol;
};

// A text's drawn glyphs inside its box.
std::string poza_pudelkiem(const sf::Text& tekst, Pudelko p) {
    const KRAWEDZIE k = krawedzie(tekst.getGlobalBounds());
    if (k.lewo >= p.lewo && k.gora >= p.gora && k.prawo <= p.prawo && k.dol <= p.dol) {
        return "";
    }
    const auto utf8 = tekst.getString().toUtf8();
    std::ostringstream opis;
    opis << '"' << std::string(utf8.begin(), utf8.end()) << "\" spans [" << k.lewo << ", " << k.gora
         << ", " << k.prawo << ", " << k.dol << "], its box [" << p.lewo << ", " << p.gora << ", "
         << p.prawo << ", " << p.dol << "]";
    return opis.str();
}

// Every catalogue, and the Polish source: each text the game draws fits its place, a caption
// with a pixel of its box to spare on each side (as the Polish DOTACJA has on its right), and no
// catalogue lacks a text.
TEST(Jezyki, EveryTextFitsItsBoxInEveryLanguage) {
    SerwerX::wspolny();  // the glyphs go into a texture, which wants a display
    ustawienie_czcionki();
    const std::vector<std::string> teksty = teksty_gry();
    ASSERT_GT(teksty.size(), 20u) << "po/zelvon.pot read wrongly";
    constexpr float kMargines = 2.f;
    // The board's cells, and the panels over the board, each with that margin inside.
    constexpr Pudelko kPlansza{256.f + kMargines, 50.f, 754.f - kMargines, 554.f};
    constexpr Pudelko kNaPanelu{250.f + kMargines, 40.f, 760.f - kMargines, 560.f};
    std::vector<std::string> jezyki = {"pl"};
    for (std::size_t i = 0; i < liczba_katalogow_osadzonych; ++i) {
        jezyki.push_back(katalogi_osadzone[i].jezyk);
    }
    ASSERT_GE(jezyki.size(), 11u);
    for (const std::string& jezyk : jezyki) {
        SCOPED_TRACE(jezyk);
        ustaw_jezyki({jezyk});
        if (jezyk != "pl") {
            ASSERT_NE(katalog_gracza(), nullptr);
            for (const std::string& tekst : teksty) {
                EXPECT_NE(katalog_gracza()->tlumaczenie(tekst), nullptr) << "no \"" << tekst << '"';
            }
        }
        for (const UKLAD_GUZIKA& u : guziki_boczne) {
            GUZIK guzik;
            guzik.nadaj(u);
            const Pudelko pudelko{u.x + 1.f, static_cast<float>(u.y), u.x + u.szerokosc - 1.f,
                                  static_cast<float>(u.y + u.wysokosc)};
            EXPECT_EQ(poza_pudelkiem(guzik.napis, pudelko), "");
        }
        const auto punkty = std::make_unique<PUNKTY>();
        EXPECT_EQ(poza_pudelkiem(punkty->napis_koniec, kPlansza), "");
        EXPECT_EQ(poza_pudelkiem(punkty->naglowek, kNaPanelu), "");
        for (const sf::Text& opis : punkty->opisy_rekordow) {
            EXPECT_EQ(poza_pudelkiem(opis, kNaPanelu), "");
        }
        const auto opcje = std::make_unique<MENU_OPCJI>();
        EXPECT_EQ(poza_pudelkiem(opcje->podpowiedz, kNaPanelu), "");
        for (const sf::Text& opis : opcje->opisy_opcji) {
            EXPECT_EQ(poza_pudelkiem(opis, kNaPanelu), "");
        }
        // The help's widest line decides its right edge, its last line the bottom.
        const auto pomoc = std::make_unique<INFORMACJE>();
        EXPECT_EQ(poza_pudelkiem(pomoc->tekst_pomocy, kNaPanelu), "");
    }
    ustaw_jezyki({"C"});
}

}  // namespace
}  // namespace okno
