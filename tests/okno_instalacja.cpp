// The Windows game as the setup program installs it, started the way Explorer starts its
// Start-menu shortcut: the records go to the player's data folder, never the program's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "odczyt.h"

namespace okno {
namespace {

// Every file under `katalog` with its size and time of last change (in the clock's ticks).
std::map<std::string, std::pair<std::uintmax_t, long long>> pliki(
    const std::filesystem::path& katalog) {
    std::map<std::string, std::pair<std::uintmax_t, long long>> wynik;
    for (const auto& wpis : std::filesystem::recursive_directory_iterator(katalog)) {
        const auto nazwa = std::filesystem::relative(wpis.path(), katalog).string();
        wynik[nazwa] = {wpis.is_regular_file() ? wpis.file_size() : 0,
                        static_cast<long long>(wpis.last_write_time().time_since_epoch().count())};
    }
    return wynik;
}

// How many pixels of the preview's balls are not their colour: a colour mark's, or none.
int piksele_znakow(const Zrzut& z) {
    int ile = 0;
    for (int i = 0; i < 3; ++i) {
        const Punkt s{65 + 60 * i, 225};
        const Kolor tlo = z(s.x, s.y - 14);
        for (int dy = -17; dy < 17; ++dy) {
            for (int dx = -17; dx < 17; ++dx) {
                ile += dx * dx + dy * dy < 17 * 17 && z(s.x + dx, s.y + dy) != tlo ? 1 : 0;
            }
        }
    }
    return ile;
}

// The install test reads the shortcuts with lnkinfo and leaves, in this file, their target and
// working directory as Unix paths, then the second one's arguments.
struct Skroty {
    std::filesystem::path cel;
    std::filesystem::path katalog;
    std::string argumenty_znakow;
};
std::optional<Skroty> skroty() {
    const char* skrot = std::getenv("ZELVON_SKROT");
    if (skrot == nullptr || *skrot == '\0') {
        return std::nullopt;
    }
    std::ifstream plik_skrotu(skrot);
    Skroty wynik;
    std::string linia;
    if (std::getline(plik_skrotu, linia)) {
        wynik.cel = linia;
    }
    if (std::getline(plik_skrotu, linia)) {
        wynik.katalog = linia;
    }
    std::getline(plik_skrotu, wynik.argumenty_znakow);
    return wynik;
}

TEST(Instalacja, TheStartMenuGameKeepsItsRecordsInThePlayersFolder) {
    ZELVON_TYLKO_WINDOWS("the setup program and its shortcut are Windows'");
    const std::optional<Skroty> skrot = skroty();
    if (!skrot) {
        GTEST_SKIP() << "ZELVON_SKROT is not set: ctest runs this after the install test";
    }
    const std::filesystem::path cel = skrot->cel;
    const std::filesystem::path katalog = skrot->katalog;
    ASSERT_TRUE(std::filesystem::is_regular_file(cel)) << cel;
    ASSERT_TRUE(std::filesystem::is_directory(katalog)) << katalog;
    const auto program = cel.parent_path();
    ASSERT_NE(std::filesystem::canonical(program), std::filesystem::canonical(katalog));
    const auto program_przed = pliki(program);

    // A record for five colours (the first game's) low enough for any score to beat.
    OpcjeGry opcje;
    opcje.katalog = katalog;
    opcje.plik = cel;
    opcje.wyniki_dat = "7\r\n8\r\n0\r\n-10\r\n11\r\n";
    GraWOknie gra(opcje);
    EXPECT_EQ(piksele_znakow(gra.zrzut()), 0) << "the game's own shortcut shows colour marks";
    const int wynik = graj_do_punktow(gra, 1);
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();

    EXPECT_EQ(czytaj_plik(katalog / "wyniki.dat"),
              "7\r\n8\r\n" + std::to_string(wynik) + "\r\n-10\r\n11\r\n");
    EXPECT_EQ(pliki(program), program_przed) << "the game wrote into its program folder";
}

TEST(Instalacja, TheColourMarksShortcutStartsTheGameWithItsMarks) {
    ZELVON_TYLKO_WINDOWS("the setup program and its shortcuts are Windows'");
    const std::optional<Skroty> skrot = skroty();
    if (!skrot) {
        GTEST_SKIP() << "ZELVON_SKROT is not set: ctest runs this after the install test";
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(skrot->cel)) << skrot->cel;
    ASSERT_EQ(skrot->argumenty_znakow, "--znaki");
    OpcjeGry opcje;
    opcje.katalog = skrot->katalog;
    opcje.plik = skrot->cel;
    opcje.argumenty = {skrot->argumenty_znakow};
    GraWOknie gra(opcje);
    EXPECT_GE(piksele_znakow(gra.zrzut()), 3 * 60) << "no colour marks in the preview";
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
}

}  // namespace
}  // namespace okno
