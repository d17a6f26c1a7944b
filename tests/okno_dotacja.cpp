// DOTACJA: the makers' site handed to the desktop's opener, seen through a stand-in opener put
// first on the game's PATH.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "odczyt.h"
#include "otwieranie_linku.h"

namespace okno {
namespace {

const Punkt kDotacja = srodek(Guzik::dotacja);

// A stand-in for xdg-open. Each run appends one line to a log, "<pid> <argc>" and a tab before
// each argument, then stays running until released (or its directory goes, or 30 s pass), as a
// browser would.
class Otwieracz {
public:
    explicit Otwieracz(bool od_razu_konczy = false) {
        const auto skrypt = katalog_.sciezka() / "xdg-open";
        pisz_plik(skrypt,
                  "#!/bin/sh\n"
                  "d='" +
                      katalog_.sciezka().string() +
                      "'\n"
                      "t=$(printf '\\t')\n"
                      "wpis=\"$$ $#\"\n"
                      "for a in \"$@\"; do wpis=\"$wpis$t$a\"; done\n"
                      "printf '%s\\n' \"$wpis\" >> \"$d/log\"\n"
                      "i=0\n"
                      "while [ -d \"$d\" ] && [ ! -e \"$d/puszczony\" ] && [ $i -lt 300 ]; do\n"
                      "  sleep 0.1; i=$((i + 1))\n"
                      "done\n");
        ::chmod(skrypt.c_str(), 0755);
        if (od_razu_konczy) {
            pusc();
        }
    }
    ~Otwieracz() { pusc(); }
    Otwieracz(const Otwieracz&) = delete;
    Otwieracz& operator=(const Otwieracz&) = delete;

    // The game's environment with this opener found first.
    OpcjeGry opcje() const {
        OpcjeGry opcje;
        const char* path = std::getenv("PATH");
        opcje.srodowisko.ustaw.push_back({"PATH", katalog_.sciezka().string() + ":" +
                                                      (path != nullptr ? path : "/usr/bin:/bin")});
        return opcje;
    }

    void pusc() const { pisz_plik(katalog_.sciezka() / "puszczony", ""); }

    struct Wywolanie {
        pid_t pid = 0;
        int argc = -1;
        std::vector<std::string> argumenty;
    };
    std::vector<Wywolanie> wywolania() const {
        std::vector<Wywolanie> wynik;
        std::istringstream log(czytaj_plik(katalog_.sciezka() / "log"));
        std::string linia;
        while (std::getline(log, linia)) {
            Wywolanie w;
            std::istringstream pola(linia);
            pola >> w.pid >> w.argc;
            std::string reszta;
            std::getline(pola, reszta);
            std::string::size_type od = 0;
            while (od < reszta.size()) {
                const auto tab = reszta.find('\t', od + 1);
                w.argumenty.push_back(reszta.substr(od + 1, tab - od - 1));
                od = tab == std::string::npos ? reszta.size() : tab;
            }
            wynik.push_back(w);
        }
        return wynik;
    }
    size_t ile() const { return wywolania().size(); }

private:
    KatalogTymczasowy katalog_{"zelvon-otwieracz"};
};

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
::testing::AssertionResult jeden_nowy_start(GraWOknie& gra, const Otwieracz& otwieracz,
                                            size_t bylo) {
    const bool jest = czekaj_az([&] { return otwieracz.ile() > bylo; }, 5s);
    gra.czekaj_na_klatki(3);
    const size_t jest_teraz = otwieracz.ile();
    if (jest && jest_teraz == bylo + 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected one new start of the opener, got " << jest_teraz - bylo;
}

TEST(Dotacja, StartsTheOpenerOnceWithTheSiteAndNeitherWaitsNorLeavesAZombie) {
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());
    const Zrzut przed = gra.zrzut();

    gra.klik(kDotacja.x, kDotacja.y);
    ASSERT_TRUE(czekaj_az([&] { return otwieracz.ile() > 0; }, 5s)) << "the opener never ran";
    // The opener is still running, and the game goes on drawing frames (the barrier needs
    // them) and taking clicks.
    gra.bariera();
    const auto wywolania = otwieracz.wywolania();
    ASSERT_EQ(wywolania.size(), 1u);
    const Otwieracz::Wywolanie& w = wywolania[0];
    EXPECT_EQ(w.argc, 1);
    EXPECT_EQ(w.argumenty, std::vector<std::string>{adres_strony});
    EXPECT_EQ(std::string(adres_strony), ZELVON_ADRES_STRONY);
    const auto otwierajacy = stat_procesu(w.pid);
    ASSERT_TRUE(otwierajacy && otwierajacy->stan != 'Z') << "the opener did not keep running";
    EXPECT_NE(otwierajacy->rodzic, gra.pid()) << "the opener is the game's own child";
    EXPECT_EQ(dzieci(gra.pid()), std::vector<std::string>{}) << "children left to the game";
    EXPECT_EQ(gra.zrzut(), przed);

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
    EXPECT_EQ(otwieracz.ile(), 1u);
}

TEST(Dotacja, OnlyALeftPressOnTheButtonStartsTheOpener) {
    Otwieracz otwieracz(true);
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
        const size_t bylo = otwieracz.ile();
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
    Otwieracz otwieracz(true);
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

        const size_t bylo = otwieracz.ile();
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

}  // namespace
}  // namespace okno
