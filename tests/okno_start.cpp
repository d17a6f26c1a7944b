// A new game as the window first shows it, and a ball being selected.
#include <gtest/gtest.h>

#include <vector>

#include "gra_w_oknie.h"
#include "napisy.h"
#include "odczyt.h"

namespace okno {
namespace {

// Both tests judge the game by screenshots alone, reading cells and preview as colour codes and
// the score by comparison with a text drawn for the purpose. The first looks at an untouched game;
// the second clicks two balls in turn and compares the picture after each.
TEST(Start, ThreeBallsThreePreviewColoursAndScore0) {
    GraWOknie gra;
    const Zrzut z = gra.zrzut();

    int kule = 0;
    int puste = 0;
    for (int kod : plansza(z)) {
        kule += kod >= 1 && kod <= 5 ? 1 : 0;  // a new game has five colours
        puste += kod == 0 ? 1 : 0;
    }
    EXPECT_EQ(kule, 3);
    // 81 cells less 3 balls. A cell read as any other code joins neither sum, so one of the two
    // checks fails.
    EXPECT_EQ(puste, 78);
    for (int kod : podglad(z)) {
        EXPECT_GE(kod, 1);
        EXPECT_LE(kod, 5);
    }

    const NapisGry wynik{"0", 24, sf::Text::Regular, 100.f, 100.f};
    const Porownanie zero = porownaj(z, wynik, kGuzik);
    EXPECT_TRUE(zero.zgodne()) << zero.opis();
    // Shapes close to 0 must be rejected, or the match above would prove little.
    for (const char* inny : {"8", "6", "O"}) {
        NapisGry zly = wynik;
        zly.tekst = inny;
        EXPECT_FALSE(porownaj(z, zly, kGuzik).zgodne()) << "the score box also passes for " << inny;
    }
}

TEST(Start, AClickedBallShowsSelectedAndOnlyIt) {
    GraWOknie gra;
    const auto kody = plansza(gra.zrzut());
    std::vector<int> kule;
    for (int i = 0; i < 81; ++i) {
        if (kody[static_cast<size_t>(i)] != 0) {
            kule.push_back(i);
        }
    }
    ASSERT_EQ(kule.size(), 3u);

    const auto wybrane = [](const Zrzut& z) {
        std::vector<int> wynik;
        for (int i = 0; i < 81; ++i) {
            if (wybrana(z, i / 9, i % 9)) {
                wynik.push_back(i);
            }
        }
        return wynik;
    };
    EXPECT_EQ(wybrane(gra.zrzut()), std::vector<int>{});
    // The second click comes with the first ball still selected, so the one-element list also
    // shows that the selection moved.
    for (int kula : {kule[0], kule[1]}) {
        const Punkt s = srodek_pola(kula / 9, kula % 9);
        gra.klik(s.x, s.y);
        const Zrzut z = gra.zrzut();
        EXPECT_EQ(wybrane(z), std::vector<int>{kula});
        EXPECT_EQ(plansza(z), kody) << "selecting changed a colour";
    }
}

}  // namespace
}  // namespace okno
