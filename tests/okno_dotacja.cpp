// DOTACJA: the makers' site handed to the desktop's opener (Linux) or to the browser the
// registry names (Windows), seen through a stand-in for either (harness/otwieracz.h).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "odczyt.h"
#include "otwieracz.h"
#include "otwieranie_linku.h"

namespace okno {
namespace {

const Punkt kDotacja = srodek(Guzik::dotacja);

struct Stat {
    char stan = '?';
    pid_t rodzic = 0;
};
// From /proc/<pid>/stat; nothing once the process is gone. The name may hold spaces or
// brackets, so the fields are read after the last ')'.
std::optional<Stat> stat_procesu(pid_t pid) {
    std::ifstream plik("/proc/" + std::to_string(pid) + "/stat");
    std::string tresc;
    if (!std::getline(plik, tresc)) {
        return std::nullopt;
    }
    const auto nawias = tresc.rfind(')');
    if (nawias == std::string::npos) {
        return std::nullopt;
    }
    Stat s;
    std::istringstream(tresc.substr(nawias + 1)) >> s.stan >> s.rodzic;
    return s;
}

// The processes whose parent is `rodzic`, with their states, e.g. "1234 Z".
std::vector<std::string> dzieci(pid_t rodzic) {
    std::vector<std::string> wynik;
    for (const auto& wpis : std::filesystem::directory_iterator("/proc")) {
        const std::string nazwa = wpis.path().filename().string();
        if (nazwa.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto s = stat_procesu(static_cast<pid_t>(std::stol(nazwa)));
        if (s && s->rodzic == rodzic) {
            wynik.push_back(nazwa + " " + s->stan);
        }
    }
    return wynik;
}

// A DOTACJA press that started the opener: waits (bounded) for its line in the log, then for
// some frames more, so a second start from the same press would be in the log too. (Not
// bariera(): with the flashlight on and the pointer this low, its corner check sees the edge
// of the disc.)
::testing::AssertionResult jeden_nowy_start(GraWOknie& gra, const Otwieracz& otwieracz, int bylo) {
    const bool jest = otwieracz.czekaj_na(bylo + 1);
    gra.czekaj_na_klatki(3);
    const int jest_teraz = otwieracz.ile();
    if (jest && jest_teraz == bylo + 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected one new start of the opener, got " << jest_teraz - bylo;
}

TEST(Dotacja, StartsTheOpenerOnceWithTheSiteAndNeitherWaitsNorLeavesAZombie) {
    Otwieracz otwieracz(Otwieracz::Tryb::czeka_na_puszczenie);
    GraWOknie gra(otwieracz.opcje());
    const Zrzut przed = gra.zrzut();

    gra.klik(kDotacja.x, kDotacja.y);
    ASSERT_TRUE(otwieracz.czekaj_na(1)) << "the opener never ran";
    // The opener is still running, and the game goes on drawing frames (the barrier needs
    // them) and taking clicks.
    gra.bariera();
    const auto wywolania = otwieracz.wywolania();
    ASSERT_EQ(wywolania.size(), 1u);
    const Otwieracz::Wywolanie& w = wywolania[0];
    EXPECT_EQ(w.argc, 1);
    EXPECT_EQ(w.argumenty, std::vector<std::string>{adres_strony});
    EXPECT_EQ(std::string(adres_strony), ZELVON_ADRES_STRONY);
    EXPECT_EQ(gra.zrzut(), przed);
    if (polecenie_gry().windows()) {
        // The shell starts the browser, and the Unix processes behind it are wine's business.
        otwieracz.pusc();
        gra.bariera();
        EXPECT_EQ(otwieracz.ile(), 1);
        return;
    }
    const auto otwierajacy = stat_procesu(w.pid);
    ASSERT_TRUE(otwierajacy && otwierajacy->stan != 'Z') << "the opener did not keep running";
    EXPECT_NE(otwierajacy->rodzic, gra.pid()) << "the opener is the game's own child";
    EXPECT_EQ(dzieci(gra.pid()), std::vector<std::string>{}) << "children left to the game";

    // Once the opener ends, nothing of it is left with the game either.
    otwieracz.pusc();
    EXPECT_TRUE(czekaj_az(
        [&] {
            const auto s = stat_procesu(w.pid);
            return !s || s->stan == 'Z';
        },
        10s))
        << "the released opener did not end";
    gra.bariera();
    EXPECT_EQ(dzieci(gra.pid()), std::vector<std::string>{});
    EXPECT_EQ(otwieracz.ile(), 1);
}

TEST(Dotacja, OnlyALeftPressOnTheButtonStartsTheOpener) {
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());
    const Zrzut przed = gra.zrzut();

    // DOTACJA is 75x25 at (50, 500); a press hits it from 3 px before to 76 / 26 px after.
    struct Przypadek {
        Punkt gdzie;
        Przycisk przycisk;
        bool startuje;
    };
    const Przypadek przypadki[] = {
        {{47, 497}, Przycisk::lewy, true},  {{126, 526}, Przycisk::lewy, true},
        {{87, 494}, Przycisk::lewy, false}, {{87, 496}, Przycisk::lewy, false},
        {{87, 527}, Przycisk::lewy, false}, {{87, 528}, Przycisk::lewy, false},
        {{46, 512}, Przycisk::lewy, false}, {{127, 512}, Przycisk::lewy, false},
        {kDotacja, Przycisk::prawy, false}, {kDotacja, Przycisk::srodkowy, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE("press " + std::to_string(static_cast<int>(p.przycisk)) + " at " +
                     std::to_string(p.gdzie.x) + "," + std::to_string(p.gdzie.y));
        const int bylo = otwieracz.ile();
        gra.klik(p.gdzie.x, p.gdzie.y, p.przycisk);
        if (!p.startuje) {
            // A press that does start it comes next, so an unwanted start would make two.
            gra.klik(kDotacja.x, kDotacja.y);
        }
        EXPECT_TRUE(jeden_nowy_start(gra, otwieracz, bylo));
    }
    EXPECT_EQ(gra.zrzut(), przed);
}

TEST(Dotacja, WorksInEveryStateAndLeavesItAndTheFlashlightAlone) {
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());

    struct Przypadek {
        const char* opis;
        Guzik guzik;  // opens the state and closes it again
        int stan;
    };
    const Przypadek przypadki[] = {
        {"playing, the flashlight on", Guzik::latarka, 1},
        {"help", Guzik::pomoc, 0},
        {"records", Guzik::wyniki, 4},
        {"options", Guzik::opcje, 3},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Punkt guzik = srodek(p.guzik);
        if (p.guzik != Guzik::latarka) {
            gra.klik(guzik.x, guzik.y);
        }
        ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return stan(z) == p.stan; }));
        const Zrzut przed = gra.zrzut();
        if (p.guzik == Guzik::latarka) {
            gra.klik(guzik.x, guzik.y);
            ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut&) { return gra.ciemno(); }));
        }

        const int bylo = otwieracz.ile();
        gra.klik(kDotacja.x, kDotacja.y);
        EXPECT_TRUE(jeden_nowy_start(gra, otwieracz, bylo));
        if (p.guzik == Guzik::latarka) {
            // The pointer went to DOTACJA and took the disc along, so the picture is compared
            // once the flashlight is off again.
            const Zrzut z = gra.zrzut();
            EXPECT_TRUE(z(790, 10) == kCzarny && z(790, 590) == kCzarny)
                << "DOTACJA switched the flashlight off";
            gra.klik(guzik.x, guzik.y);
            EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z == przed; }))
                << przed.opis_roznic(gra.zrzut());
        } else {
            EXPECT_EQ(gra.zrzut(), przed) << przed.opis_roznic(gra.zrzut());
            gra.klik(guzik.x, guzik.y);
            ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 1; }));
        }
    }
}

// The Windows game reads the browser's command from the registry and keeps only its quoted
// program: what it does with commands it cannot or must not use.
TEST(Dotacja, TheWindowsGameStartsOnlyABrowserTheRegistryNamesInFull) {
    ZELVON_TYLKO_WINDOWS("the registry is the Windows launcher's");
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());
    const std::string program = otwieracz.polecenie().substr(0, otwieracz.polecenie().find(' '));
    struct Przypadek {
        const char* opis;
        std::optional<std::string> polecenie;  // none: no key
        bool rozwijane;
        bool startuje;
    };
    const Przypadek przypadki[] = {
        // Taken as stored: a REG_EXPAND_SZ value is not expanded, and this one needs nothing.
        {"a REG_EXPAND_SZ command", otwieracz.polecenie(), true, true},
        {"only the program, quoted", program, false, true},
        // A command cut to the game's 256-byte buffer could name another program.
        {"a command longer than 256 bytes", otwieracz.polecenie() + std::string(250, 'x'), false,
         false},
        {"no quoted program", std::string("przegladarka.exe %1"), false, false},
        {"no key", std::nullopt, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ustaw_polecenie_przegladarki(p.polecenie, p.rozwijane);
        const int bylo = otwieracz.ile();
        gra.klik(kDotacja.x, kDotacja.y);
        if (!p.startuje) {
            // The shell starts a browser before the press returns, so one started wrongly would
            // be there by the time the next press's browser is.
            ustaw_polecenie_przegladarki(otwieracz.polecenie());
            gra.klik(kDotacja.x, kDotacja.y);
        }
        EXPECT_TRUE(jeden_nowy_start(gra, otwieracz, bylo));
        const auto wywolania = otwieracz.wywolania();
        ASSERT_FALSE(wywolania.empty());
        EXPECT_EQ(wywolania.back().argumenty, std::vector<std::string>{adres_strony});
    }
}

}  // namespace
}  // namespace okno
