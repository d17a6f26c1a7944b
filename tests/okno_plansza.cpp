// The board as the window shows it: every pixel of the 9x9 grid where no ball lies.
#include <gtest/gtest.h>

#include <sstream>

#include "gra_w_oknie.h"
#include "odczyt.h"

namespace okno {
namespace {

// What the grid alone puts at (x, y): cells 50x50 from (256+56c, 50+56r), each with a 2 px
// ring outside it, and the background in the 2 px left between two rings.
Kolor siatka(int x, int y) {
    const auto w_pasie = [](int od_poczatku, bool& wnetrze) {
        // Along one axis: inside one of the nine rings' outer squares, and inside the cell?
        if (od_poczatku < 0 || od_poczatku >= 9 * 56) {
            return false;
        }
        const int reszta = od_poczatku % 56;
        wnetrze = reszta >= 2 && reszta < 52;
        return reszta < 54;
    };
    bool wnetrze_x = false;
    bool wnetrze_y = false;
    if (!w_pasie(x - 254, wnetrze_x) || !w_pasie(y - 48, wnetrze_y)) {
        return kTlo;
    }
    return wnetrze_x && wnetrze_y ? kPole : kObwodka;
}

TEST(Plansza, CellsOutlinesAndGapsAreWhereTheyBelong) {
    GraWOknie gra;
    const Zrzut z = gra.zrzut();
    const auto kody = plansza(z);

    int kule = 0;
    int zle = 0;
    int wnetrza = 0;
    int obwodki = 0;
    int szczeliny = 0;
    std::ostringstream przyklady;
    // Four pixels of background round the grid as well.
    for (int y = 44; y < 556; ++y) {
        for (int x = 250; x < 760; ++x) {
            bool pod_kula = false;
            for (int i = 0; i < 81; ++i) {
                const Punkt s = srodek_pola(i / 9, i % 9);
                const double dx = x + 0.5 - s.x;
                const double dy = y + 0.5 - s.y;
                // A ball with its rim reaches 23 px from the centre.
                pod_kula =
                    pod_kula || (kody[static_cast<size_t>(i)] != 0 && dx * dx + dy * dy < 24 * 24);
            }
            if (pod_kula) {
                ++kule;
                continue;
            }
            const Kolor oczekiwany = siatka(x, y);
            (oczekiwany == kPole ? wnetrza : oczekiwany == kObwodka ? obwodki : szczeliny)++;
            if (z(x, y) != oczekiwany) {
                if (++zle <= 10) {
                    przyklady << "(" << x << "," << y << ") is " << z(x, y) << ", expected "
                              << oczekiwany << "\n";
                }
            }
        }
    }
    EXPECT_EQ(zle, 0) << przyklady.str();
    // The balls hid little, and every kind of pixel was looked at in full.
    EXPECT_LT(kule, 3 * 48 * 48);
    EXPECT_EQ(obwodki, 81 * (54 * 54 - 50 * 50));
    EXPECT_GT(wnetrza, 78 * 50 * 50);
    EXPECT_EQ(szczeliny, 510 * 512 - 81 * 54 * 54);
}

}  // namespace
}  // namespace okno
