// The records lock's timing: how long the game's save waits for another game's lock, and that a
// wait given up leaves the lock free for the saves after it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "punkty.h"
#include "wspolne.h"

namespace {

using namespace std::chrono_literals;
using Zegar = std::chrono::steady_clock;

class BlokadaZapisu : public WKatalogu {};

// Milliseconds since `poczatek`, as a number a failure prints.
long long od(Zegar::time_point poczatek) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now() - poczatek).count();
}

// The game's own save, through its own limit, while another game holds the lock and never lets
// go: the window waits about a second, not much less (more saves would go ahead unlocked) and
// not much more (the window would freeze). The margins are for a loaded machine.
TEST_F(BlokadaZapisu, TheGamesSaveGivesUpOnAHeldLockAfterAboutASecond) {
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    PUNKTY punkty;
    std::optional<BLOKADA_ZAPISU> inna_gra;
    inna_gra.emplace("wyniki.dat", 1s);
    ASSERT_TRUE(inna_gra->zalozona());

    punkty.wynik = 30;
    const auto poczatek = Zegar::now();
    punkty.dodaj_wynik(5);
    const auto czas = od(poczatek);
    EXPECT_GE(czas, 800) << "ms";
    EXPECT_LE(czas, 4000) << "ms";
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n30\n4\n5\n") << "saved without the lock all the same";
}

// A save that gave up waiting must not take the lock later, when the holder lets go: every save
// after it, by any game, would wait its full limit and then save unlocked.
TEST_F(BlokadaZapisu, AfterAWaitGivenUpTheLockIsFreeOnceItsHolderLetsGo) {
    std::optional<BLOKADA_ZAPISU> inna_gra;
    inna_gra.emplace("wyniki.dat", 1s);
    ASSERT_TRUE(inna_gra->zalozona());
    EXPECT_FALSE(BLOKADA_ZAPISU("wyniki.dat", 200ms).zalozona());
    inna_gra.reset();

    for (int raz = 0; raz < 3; ++raz) {
        SCOPED_TRACE("lock taken again, time " + std::to_string(raz + 1));
        const auto poczatek = Zegar::now();
        const BLOKADA_ZAPISU nastepna("wyniki.dat", 3s);
        EXPECT_TRUE(nastepna.zalozona());
        EXPECT_LE(od(poczatek), 500) << "ms: the lock was not free";
    }
}

}  // namespace
