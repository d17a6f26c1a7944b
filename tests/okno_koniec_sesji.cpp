// The game ended the other ways a desktop ends a program (logout, shutdown, a closed terminal,
// Ctrl+C, a lost display, Windows' end of session): the running score is kept as on a close.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "odczyt.h"

namespace okno {
namespace {

enum class Sposob {
    sygnal,       // a signal sent to the game
    koniec_x,     // its X server ended under it
    koniec_sesji  // wineboot --end-session --force --kill in the game's wine prefix
};

enum class Widok { gra, rekordy, latarka };

struct Przypadek {
    const char* opis;
    Sposob sposob;
    int sygnal;   // for Sposob::sygnal
    Widok widok;  // what the window shows when the game is ended, the mouse still
    bool punkty;  // played to a point first; else the running score is 0
    bool bije;    // the stored rows are -1, which the running score beats; else higher ones
};

void PrintTo(const Przypadek& p, std::ostream* wyjscie) {
    *wyjscie << p.opis;
}

std::string linie(const std::vector<int>& rekordy) {
    std::string tresc;
    for (int r : rekordy) {
        tresc += std::to_string(r) + polecenie_gry().koniec_linii();
    }
    return tresc;
}

class KoniecSesji : public ::testing::TestWithParam<Przypadek> {};

TEST_P(KoniecSesji, KeepsTheRunningScoreAsAClosedWindowDoes) {
    const Przypadek& p = GetParam();
    if ((p.sposob == Sposob::koniec_sesji) != polecenie_gry().windows()) {
        GTEST_SKIP() << (polecenie_gry().windows() ? "Linux" : "Windows") << " game only";
    }
    // Spaced unlike the game's own writing, so that a rewrite of the same values shows.
    const std::string wyzsze = "1 2\n3\n\t4 5\n";
    std::unique_ptr<SerwerX> wlasny_serwer;
    OpcjeGry opcje;
    opcje.wyniki_dat = p.bije ? linie({-1, -1, -1, -1, -1}) : wyzsze;
    if (p.sposob == Sposob::koniec_x) {
        wlasny_serwer = std::make_unique<SerwerX>();
        opcje.serwer = wlasny_serwer.get();
    }
    GraWOknie gra(opcje);
    const auto plik = gra.katalog() / "wyniki.dat";

    int wynik = 0;
    if (p.punkty) {
        wynik = graj_do_punktow(gra, 1);
    }
    if (p.widok == Widok::rekordy) {
        const Punkt guzik = srodek(Guzik::wyniki);
        gra.klik(guzik.x, guzik.y);
        ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 4; }));
    } else if (p.widok == Widok::latarka) {
        const Punkt guzik = srodek(Guzik::latarka);
        gra.klik(guzik.x, guzik.y);
        ASSERT_TRUE(czekaj_az([&] { return gra.ciemno(); }, 5s));
    }
    gra.czekaj_na_klatki();
    ASSERT_EQ(czytaj_plik(plik), opcje.wyniki_dat) << "the file changed during play";

    const auto poczatek = std::chrono::steady_clock::now();
    switch (p.sposob) {
        case Sposob::sygnal:
            ASSERT_EQ(::kill(gra.pid(), p.sygnal), 0);
            break;
        case Sposob::koniec_x:
            wlasny_serwer->zakoncz();
            break;
        case Sposob::koniec_sesji: {
            const Koniec wineboot =
                uruchom_obok_gry({"wineboot", "--end-session", "--force", "--kill"});
            EXPECT_EQ(wineboot.kod(), 0) << wineboot.opis();
            break;
        }
    }
    // The game leaves within a second; the margin is for a loaded machine, the sanitizers and
    // wine.
    const auto koniec = gra.czekaj_na_koniec(polecenie_gry().windows() ? 20s : 5s);
    ASSERT_TRUE(koniec) << "the game still runs";
    const auto czas = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - poczatek);
    std::cout << "[ koniec   ] " << p.opis << ": gone after " << czas.count() << " ms, "
              << koniec->opis() << "\n";

    const std::string bledy = gra.stderr_gry();
    if (p.sposob == Sposob::sygnal) {
        EXPECT_EQ(koniec->kod(), 0) << koniec->opis() << "\n" << bledy;
    } else if (p.sposob == Sposob::koniec_x) {
        EXPECT_TRUE(koniec->normalny()) << koniec->opis();
        EXPECT_NE(koniec->kod(), 0);
        // One line of its own, the last, after whatever the graphics library said at start-up.
        std::vector<std::string> linie_bledow;
        std::istringstream strumien(bledy);
        for (std::string linia; std::getline(strumien, linia);) {
            linie_bledow.push_back(linia);
        }
        const auto o_ekranie = std::count_if(
            linie_bledow.begin(), linie_bledow.end(),
            [](const std::string& linia) { return linia.find("display") != std::string::npos; });
        EXPECT_EQ(o_ekranie, 1) << bledy;
        EXPECT_TRUE(!linie_bledow.empty() && bledy.back() == '\n' &&
                    linie_bledow.back().find("display") != std::string::npos)
            << "not the last line:\n"
            << bledy;
    }
    // A sanitizer's report, when the sanitized game is the one under test.
    EXPECT_EQ(bledy.find("Sanitizer"), std::string::npos) << bledy;

    const std::string po = czytaj_plik(plik);
    if (p.bije) {
        EXPECT_EQ(po, linie({-1, -1, wynik, -1, -1})) << "running score " << wynik;
    } else {
        EXPECT_EQ(po, wyzsze) << "a score that beats nothing rewrote the file";
    }
    std::vector<std::string> zostalo;
    for (const auto& wpis : std::filesystem::directory_iterator(gra.katalog())) {
        zostalo.push_back(wpis.path().filename().string());
    }
    EXPECT_EQ(zostalo, std::vector<std::string>{"wyniki.dat"}) << "left behind in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Sposoby, KoniecSesji,
    ::testing::Values(
        Przypadek{"SIGTERM mid-game", Sposob::sygnal, SIGTERM, Widok::gra, true, true},
        Przypadek{"SIGHUP over the records", Sposob::sygnal, SIGHUP, Widok::rekordy, false, true},
        Przypadek{"SIGINT with the flashlight on", Sposob::sygnal, SIGINT, Widok::latarka, false,
                  true},
        Przypadek{"SIGTERM beating nothing", Sposob::sygnal, SIGTERM, Widok::gra, false, false},
        Przypadek{"X server ended", Sposob::koniec_x, 0, Widok::gra, false, true},
        Przypadek{"X server ended beating nothing", Sposob::koniec_x, 0, Widok::gra, false, false},
        Przypadek{"end of session", Sposob::koniec_sesji, 0, Widok::gra, false, true},
        Przypadek{"end of session beating nothing", Sposob::koniec_sesji, 0, Widok::gra, false,
                  false}),
    [](const ::testing::TestParamInfo<Przypadek>& info) {
        std::string nazwa = info.param.opis;
        std::replace(nazwa.begin(), nazwa.end(), ' ', '_');
        nazwa.erase(std::remove(nazwa.begin(), nazwa.end(), '-'), nazwa.end());
        return nazwa;
    });

}  // namespace
}  // namespace okno
