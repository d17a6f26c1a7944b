// The window tests' player judges the game by its own model of the rules; held here against
// the game's code, with no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>

#include "harness/zasady_gracza.h"
#include "plansza.h"

namespace okno {
namespace {

// The player follows the game by its own model of the rules; where the model and the game
// part, every window test that plays would fail for the wrong reason. Checked here against the
// game's code on dense random boards in few colours, so that long runs, crossing lines and
// walled-in areas are common.
TEST(GraczModel, LinesAndFreePathsAgreeWithTheGamesRules) {
    std::mt19937 los(2024);
    int z_liniami = 0;
    int kilka_linii = 0;
    int odmowy = 0;
    for (int proba = 0; proba < 600; ++proba) {
        const int w_grze = 2 + proba % 3;  // colours on the board
        const int kolory = 3 + proba % 5;  // colours the game is set to, for the points
        std::uniform_int_distribution<int> kolor(1, w_grze);
        std::bernoulli_distribution puste(0.15 + 0.1 * (proba % 4));
        Kody kody{};
        PLANSZA gra;
        gra.liczba_kolorow = static_cast<short>(kolory);
        for (int i = 0; i < 81; ++i) {
            const int kod = puste(los) ? 0 : kolor(los);
            kody[static_cast<size_t>(i)] = kod;
            gra.siatka[i / 9][i % 9].kolor = kod;
            gra.siatka[i / 9][i % 9].zajeta = kod != 0;
        }

        for (int z = 0; z < 81; ++z) {
            if (kody[static_cast<size_t>(z)] == 0) {
                continue;
            }
            const auto cele = osiagalne(kody, z);
            for (int na = 0; na < 81; ++na) {
                if (kody[static_cast<size_t>(na)] != 0) {
                    continue;
                }
                short odwiedzone[11][11];
                gra.wyczysc_odwiedzone(odwiedzone);
                const bool wolna = gra.droga_wolna(z % 9, z / 9, na % 9, na / 9, odwiedzone);
                ASSERT_EQ(cele[static_cast<size_t>(na)], wolna)
                    << "board " << proba << ", " << z << " -> " << na;
                odmowy += wolna ? 0 : 1;
            }
        }

        const PoLiniach model = usun_linie(kody, kolory);
        gra.sprawdzanie();
        Kody po{};
        for (int i = 0; i < 81; ++i) {
            po[static_cast<size_t>(i)] = gra.siatka[i / 9][i % 9].kolor;
        }
        const int punkty = gra.punkty.wynik;
        gra.punkty.wynik = 0;  // nothing for the records file as it goes
        ASSERT_EQ(model.kody, po) << "board " << proba;
        ASSERT_EQ(model.punkty, punkty) << "board " << proba;
        z_liniami += punkty > 0 ? 1 : 0;
        // Fewer points than one run of that many balls: more than one run went, where the
        // order of the scans (rows, columns, diagonals) decides what a crossing leaves.
        const int usuniete = static_cast<int>(std::count(po.begin(), po.end(), 0) -
                                              std::count(kody.begin(), kody.end(), 0));
        kilka_linii += punkty > 0 && punkty < kolory + 2 * (usuniete - 5) ? 1 : 0;
    }
    EXPECT_GT(z_liniami, 100);
    EXPECT_GT(kilka_linii, 30);
    EXPECT_GT(odmowy, 1000);
}

}  // namespace
}  // namespace okno
