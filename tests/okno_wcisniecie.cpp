// A quick click acts where it was pressed, wherever the pointer has gone on to by the time the
// game reads the press.
#include <gtest/gtest.h>

#include <algorithm>

#include "gra_w_oknie.h"
#include "odczyt.h"

namespace okno {
namespace {

// The board is random, so the ball and the empty cell are those of the game at hand.
enum class Miejsce { latarka, pusty_panel, kula, puste_pole };

TEST(Wcisniecie, AQuickClickActsWhereItWasPressedNotWhereThePointerWentOn) {
    struct Przypadek {
        const char* opis;
        Miejsce wcisniecie;
        Miejsce dalej;
    };
    const Przypadek przypadki[] = {
        {"LATARKA, then on to the empty side panel", Miejsce::latarka, Miejsce::pusty_panel},
        {"the empty side panel, then on to LATARKA", Miejsce::pusty_panel, Miejsce::latarka},
        {"a ball, then on to an empty cell", Miejsce::kula, Miejsce::puste_pole},
        {"an empty cell, then on to a ball", Miejsce::puste_pole, Miejsce::kula},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        GraWOknie gra;
        const Zrzut przed = gra.zrzut();
        const auto kody = plansza(przed);
        const int kula = pierwsza_kula(kody);
        const int puste = static_cast<int>(std::find(kody.begin(), kody.end(), 0) - kody.begin());
        ASSERT_NE(kula, -1) << "no ball on the board";
        ASSERT_LT(puste, 81) << "no empty cell on the board";
        const auto gdzie = [&](Miejsce m) -> Punkt {
            switch (m) {
                case Miejsce::latarka:
                    return srodek(Guzik::latarka);
                case Miejsce::pusty_panel:
                    return {190, 432};  // right of LATARKA, on nothing but the panel
                case Miejsce::kula:
                    return srodek_pola(kula / 9, kula % 9);
                case Miejsce::puste_pole:
                    return srodek_pola(puste / 9, puste % 9);
            }
            return {};
        };
        const Punkt tu = gdzie(p.wcisniecie);
        const Punkt tam = gdzie(p.dalej);
        gra.klik_w_biegu(tu.x, tu.y, tam.x, tam.y);

        if (p.wcisniecie == Miejsce::latarka) {
            EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut&) { return gra.ciemno(); }))
                << "the press on LATARKA did not switch the flashlight on";
        } else if (p.wcisniecie == Miejsce::kula) {
            EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
                return wybrana(z, kula / 9, kula % 9);
            })) << "the ball pressed is not selected";
        } else {
            gra.bariera();
            const Zrzut po = gra.zrzut();
            EXPECT_TRUE(po == przed)
                << "a press on nothing changed the picture: " << przed.opis_roznic(po);
        }
    }
}

}  // namespace
}  // namespace okno
