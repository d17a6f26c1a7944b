// The side buttons that put a panel over the board, and the records read from wyniki.dat.
#include <gtest/gtest.h>

#include "gra_w_oknie.h"
#include "napisy.h"
#include "odczyt.h"

namespace okno {
namespace {

// Takes one game through three panels in turn: a click must bring up the button's state, and a
// second click on the same spot must restore state 1, where the next button starts.
TEST(Panele, EachButtonOpensItsPanelAndClosesItAgain) {
    OpcjeGry opcje;
    // All five values differ, so records shown in the wrong order fail the comparison below.
    opcje.wyniki_dat = "3\n70\n15\n0\n942\n";
    GraWOknie gra(opcje);
    ASSERT_EQ(stan(gra.zrzut()), 1);

    struct Przypadek {
        Guzik guzik;
        int stan;
    };
    for (const Przypadek p :
         {Przypadek{Guzik::pomoc, 0}, Przypadek{Guzik::opcje, 3}, Przypadek{Guzik::wyniki, 4}}) {
        SCOPED_TRACE("state " + std::to_string(p.stan));
        const Punkt guzik = srodek(p.guzik);
        gra.klik(guzik.x, guzik.y);
        EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return stan(z) == p.stan; }));
        if (p.guzik == Guzik::wyniki) {
            const Zrzut z = gra.zrzut();
            const char* rekordy[5] = {"3", "70", "15", "0", "942"};
            for (int i = 0; i < 5; ++i) {
                // Rows lie 40 px apart: "3" is expected at y 100 for i = 0, "942" at y 260 for i =
                // 4.
                const NapisGry rekord{rekordy[i], 16, sf::Text::Bold, 270.f, 100.f + 40.f * i};
                const Porownanie zgodnosc = porownaj(z, rekord, kPanel);
                EXPECT_TRUE(zgodnosc.zgodne()) << rekordy[i] << ": " << zgodnosc.opis();
            }
        }
        gra.klik(guzik.x, guzik.y);
        EXPECT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 1; }));
    }
}

}  // namespace
}  // namespace okno
