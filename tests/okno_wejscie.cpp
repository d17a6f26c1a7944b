// Input the game has no use for must leave the picture exactly as it was.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>

#include "gra_w_oknie.h"
#include "odczyt.h"

namespace okno {
namespace {

// One game takes all the useless inputs in turn, and the picture after each must equal the one
// taken before the first. A left click on the same ball then shows that the comparison can fail.
TEST(Wejscie, RightAndMiddleClicksAndKeysChangeNothing) {
    GraWOknie gra;
    const auto kody = plansza(gra.zrzut());
    const int pole = pierwsza_kula(kody);
    // Stops here because -1 would give row 0 and column -1 below; a found cell 40 gives row 4,
    // column 4.
    ASSERT_NE(pole, -1) << "no ball on the board";
    const Punkt kula = srodek_pola(pole / 9, pole % 9);
    const Punkt opcje = srodek(Guzik::opcje);
    const Punkt reset = srodek(Guzik::reset);

    struct Przypadek {
        const char* opis;
        std::function<void()> zrob;
    };
    const Przypadek przypadki[] = {
        {"right click on a ball", [&] { gra.klik(kula.x, kula.y, Przycisk::prawy); }},
        {"middle click on a ball", [&] { gra.klik(kula.x, kula.y, Przycisk::srodkowy); }},
        {"right click on OPCJE", [&] { gra.klik(opcje.x, opcje.y, Przycisk::prawy); }},
        {"middle click on RESET", [&] { gra.klik(reset.x, reset.y, Przycisk::srodkowy); }},
        {"key R over the board", [&] { gra.ruch(kula.x, kula.y), gra.klawisz(XK_r); }},
        {"key Escape", [&] { gra.klawisz(XK_Escape); }},
        {"key Return", [&] { gra.klawisz(XK_Return); }},
        {"key space", [&] { gra.klawisz(XK_space); }},
    };
    gra.bariera();
    const Zrzut przed = gra.zrzut();
    // The reference picture is never renewed, so a change that stays also fails the cases after
    // the one that caused it.
    for (const Przypadek& p : przypadki) {
        p.zrob();
        gra.bariera();
        const Zrzut po = gra.zrzut();
        EXPECT_EQ(po, przed) << p.opis << ": " << przed.opis_roznic(po);
    }

    // The same check does see a left click on that ball: it becomes selected.
    gra.klik(kula.x, kula.y);
    // Same barrier and screenshot as in the loop, so only the button differs from the first case.
    gra.bariera();
    const Zrzut po = gra.zrzut();
    EXPECT_NE(po, przed);
    EXPECT_TRUE(wybrana(po, pole / 9, pole % 9));
}

}  // namespace
}  // namespace okno
