// The README's screenshot: a game some way in, points scored, as the window shows it. Not a
// check of the game, so it is left out of test runs; `cmake --build build --target
// zrzut_ekranu` runs it and writes docs/zrzut.png (the path comes in ZELVON_ZRZUT).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "odczyt.h"

namespace okno {
namespace {

TEST(ZrzutEkranu, DISABLED_GraWToku) {
    const char* plik = std::getenv("ZELVON_ZRZUT");
    ASSERT_NE(plik, nullptr) << "ZELVON_ZRZUT names the PNG to write";

    GraWOknie gra;
    Gracz gracz(gra, 0);
    gracz.graj_do_punktow(1);
    // A few more moves, so the board looks lived in rather than just cleared.
    while (gracz.ruchy() < 20) {
        ASSERT_EQ(gracz.ruch().stan, 1) << "the game ended before the picture";
    }

    const Zrzut z = gra.zrzut();
    ASSERT_EQ(stan(z), 1);
    int kule = 0;
    for (const int kod : plansza(z)) {
        kule += kod > 0 ? 1 : 0;
    }
    EXPECT_GE(kule, 10) << "too bare a board for a game in progress";
    ASSERT_TRUE(z.zapisz_png(plik)) << plik;
    std::cout << "screenshot: " << plik << ", score " << gracz.wynik() << ", " << gracz.ruchy()
              << " moves, " << kule << " balls\n";
}

}  // namespace
}  // namespace okno
