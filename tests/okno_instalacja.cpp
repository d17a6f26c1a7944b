// The Windows game as the setup program installs it, started the way Explorer starts its
// Start-menu shortcut: the records go to the player's data folder, never the program's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "gra_w_oknie.h"
#include "gracz.h"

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

TEST(Instalacja, TheStartMenuGameKeepsItsRecordsInThePlayersFolder) {
    ZELVON_TYLKO_WINDOWS("the setup program and its shortcut are Windows'");
    // The install test reads the shortcut with lnkinfo and leaves its target and its working
    // directory, as Unix paths, in this file.
    const char* skrot = std::getenv("ZELVON_SKROT");
    if (skrot == nullptr || *skrot == '\0') {
        GTEST_SKIP() << "ZELVON_SKROT is not set: ctest runs this after the install test";
    }
    std::ifstream plik_skrotu(skrot);
    std::filesystem::path cel;
    std::filesystem::path katalog;
    {
        std::string linia;
        ASSERT_TRUE(std::getline(plik_skrotu, linia)) << "nothing in " << skrot;
        cel = linia;
        ASSERT_TRUE(std::getline(plik_skrotu, linia)) << "no working directory in " << skrot;
        katalog = linia;
    }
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
    const int wynik = graj_do_punktow(gra, 1);
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();

    EXPECT_EQ(czytaj_plik(katalog / "wyniki.dat"),
              "7\r\n8\r\n" + std::to_string(wynik) + "\r\n-10\r\n11\r\n");
    EXPECT_EQ(pliki(program), program_przed) << "the game wrote into its program folder";
}

}  // namespace
}  // namespace okno
