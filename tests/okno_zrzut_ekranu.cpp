// The README's screenshots: a game some way in, points scored, as the window shows it, and one
// on a desktop at 200 %, and one in English. Not checks of the game, so they are left out of test
// runs; `cmake --build build --target zrzut_ekranu` runs them and writes docs/zrzut.png,
// docs/zrzut-200.png and docs/zrzut-en.png (the paths come in ZELVON_ZRZUT, ZELVON_ZRZUT_200 and
// ZELVON_ZRZUT_EN), and the target zrzut_ekranu_windows the Windows game's at 200 % under wine,
// docs/zrzut-200-windows.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "odczyt.h"
#include "skalowanie.h"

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

// The same game in English, for the README's picture beside the Polish one: the help open, so
// that its text shows too (docs/zrzut-en.png, from ZELVON_ZRZUT_EN).
TEST(ZrzutEkranu, DISABLED_GraPoAngielsku) {
    const char* plik = std::getenv("ZELVON_ZRZUT_EN");
    ASSERT_NE(plik, nullptr) << "ZELVON_ZRZUT_EN names the PNG to write";

    OpcjeGry opcje;
    opcje.srodowisko.ustaw = {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
    GraWOknie gra(opcje);
    Gracz gracz(gra, 0);
    gracz.graj_do_punktow(1);
    const Punkt pomoc = srodek(Guzik::pomoc);
    gra.klik(pomoc.x, pomoc.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return z(255, 45) == kPanel; }));
    ASSERT_TRUE(gra.zrzut().zapisz_png(plik)) << plik;
    std::cout << "screenshot in English: " << plik << "\n";
}

TEST(ZrzutEkranu, DISABLED_GraWTokuPrzy200Procentach) {
    const char* plik = std::getenv("ZELVON_ZRZUT_200");
    ASSERT_NE(plik, nullptr) << "ZELVON_ZRZUT_200 names the PNG to write";

    SerwerX serwer({"2048x1536x24", std::nullopt});
    SkalaPulpitu pulpit(serwer);
    pulpit.ustaw(192);
    OpcjeGry opcje;
    opcje.serwer = &serwer;
    GraWOknie gra(opcje);
    ASSERT_EQ(gra.skala(), 2.0);
    // Moves chosen as the player of the other picture chooses them, on the board read from the
    // picture brought back to 800x600, and made at twice the cells' places.
    std::mt19937 los(7);
    const auto w_oknie = [&](int pole) {
        const Punkt p = srodek_pola(pole / 9, pole % 9);
        return Punkt{2 * p.x, 2 * p.y};
    };
    int ruchy = 0;
    for (; ruchy < 30; ++ruchy) {
        const Kody kody = plansza(pomniejsz(gra.zrzut(), 800, 600));
        const std::optional<Ruch> ruch = wybierz_ruch(kody, 5, Zamiar::punkty, los);
        ASSERT_TRUE(ruch) << "no move left after " << ruchy;
        gra.klik(w_oknie(ruch->z).x, w_oknie(ruch->z).y);
        ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
            return wybrana(pomniejsz(z, 800, 600), ruch->z / 9, ruch->z % 9);
        }));
        gra.klik(w_oknie(ruch->na).x, w_oknie(ruch->na).y);
        ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
            return !wybrana(pomniejsz(z, 800, 600), ruch->z / 9, ruch->z % 9);
        }));
    }
    const Zrzut z = gra.zrzut();
    ASSERT_EQ(z.szerokosc(), 1600);
    ASSERT_TRUE(z.zapisz_png(plik)) << plik;
    std::cout << "screenshot at 200 %: " << plik << ", " << ruchy << " moves\n";
}

}  // namespace
}  // namespace okno
