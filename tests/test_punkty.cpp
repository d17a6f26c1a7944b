// Records: how "wyniki.dat" is read, when it is written, and that a save never loses it, nor
// what another game saved meanwhile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "punkty.h"
#include "wspolne.h"

namespace {

class Rekordy : public WKatalogu {};

std::array<int, 5> rekordy_z(const PUNKTY& punkty) {
    return {punkty.rekordy[0], punkty.rekordy[1], punkty.rekordy[2], punkty.rekordy[3],
            punkty.rekordy[4]};
}

TEST_F(Rekordy, LoadTheFileAsItHasAlwaysBeenRead) {
    struct Przypadek {
        const char* opis;
        std::optional<std::string> tresc;  // none: no file
        std::array<int, 5> rekordy;
    };
    const Przypadek przypadki[] = {
        {"no file", std::nullopt, {0, 0, 0, 0, 0}},
        {"empty file", "", {0, 0, 0, 0, 0}},
        {"five lines", "0\n120\n354\n0\n0\n", {0, 120, 354, 0, 0}},
        {"CR LF line ends", "7\r\n120\r\n354\r\n1\r\n2\r\n", {7, 120, 354, 1, 2}},
        {"spaces, tabs and a sign", "  +8\t-5 \n\n 9  10\v11", {8, -5, 9, 10, 11}},
        {"only three values", "4\n5\n6\n", {4, 5, 6, 0, 0}},
        {"extra values ignored", "1\n2\n3\n4\n5\n6\n7\n", {1, 2, 3, 4, 5}},
        {"text stops the reading", "7\nabc\n9\n9\n9\n", {7, 0, 0, 0, 0}},
        {"a number glued to text", "12abc\n5\n", {12, 0, 0, 0, 0}},
        {"a lone sign", "3\n-\n4\n", {3, 0, 0, 0, 0}},
        {"a decimal point", "3.5\n4\n", {3, 0, 0, 0, 0}},
        {"too big clamps and stops", "1\n99999999999\n5\n", {1, INT_MAX, 0, 0, 0}},
        {"too small clamps and stops", "-99999999999\n5\n", {INT_MIN, 0, 0, 0, 0}},
        {"limits themselves", "2147483647\n-2147483648\n1\n", {INT_MAX, INT_MIN, 1, 0, 0}},
        {"binary garbage", std::string("\x00\xff\x12", 3), {0, 0, 0, 0, 0}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::filesystem::remove("wyniki.dat");
        if (p.tresc) {
            pisz("wyniki.dat", *p.tresc);
        }
        PUNKTY punkty;
        EXPECT_EQ(rekordy_z(punkty), p.rekordy);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(punkty.teksty_rekordow[i].getString().toAnsiString(),
                      std::to_string(p.rekordy[i]));
        }
        EXPECT_EQ(punkty.wynik, 0);
    }
}

TEST_F(Rekordy, OnlyAStrictlyBetterScoreIsWritten) {
    {
        PUNKTY punkty;  // no file yet, a score of 0: nothing to keep
        punkty.dodaj_wynik(5);
        EXPECT_FALSE(std::filesystem::exists("wyniki.dat"));
        punkty.wynik = 17;  // the first record writes all five lines
        punkty.dodaj_wynik(6);
        EXPECT_EQ(czytaj("wyniki.dat"), "0\n0\n0\n17\n0\n");
        EXPECT_EQ(punkty.teksty_rekordow[3].getString().toAnsiString(), "17");
    }
    pisz("wyniki.dat", "-5\r\n3\r\n9\r\n0\r\n0\r\n");
    const auto przed = std::filesystem::last_write_time("wyniki.dat");
    PUNKTY punkty;
    punkty.wynik = 9;  // equal is not a record: the file is not even rewritten
    punkty.dodaj_wynik(5);
    EXPECT_EQ(czytaj("wyniki.dat"), "-5\r\n3\r\n9\r\n0\r\n0\r\n");
    EXPECT_EQ(std::filesystem::last_write_time("wyniki.dat"), przed);

    punkty.wynik = 0;  // beats a negative record
    punkty.dodaj_wynik(3);
    EXPECT_EQ(punkty.rekordy[0], 0);
    EXPECT_EQ(punkty.teksty_rekordow[0].getString().toAnsiString(), "0");
    EXPECT_EQ(czytaj("wyniki.dat"), "0\n3\n9\n0\n0\n");

    punkty.wynik = -2;  // a worse score changes nothing, but its row text is refreshed
    punkty.teksty_rekordow[4].setString("x");
    punkty.dodaj_wynik(7);
    EXPECT_EQ(punkty.teksty_rekordow[4].getString().toAnsiString(), "0");
    EXPECT_EQ(czytaj("wyniki.dat"), "0\n3\n9\n0\n0\n");
    // No temporary file is ever left beside the records.
    int pliki = 0;
    for (const auto& wpis : std::filesystem::directory_iterator(".")) {
        (void)wpis;
        ++pliki;
    }
    EXPECT_EQ(pliki, 1);
}

TEST_F(Rekordy, AFailedSaveKeepsTheOldFileAndTheNewRecordInMemory) {
    // The temporary file cannot be created: its directory does not exist.
    ZAPIS_PLIKU zapis;
    const int rekordy[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(zapisz_rekordy(zapis, rekordy, "brak/wyniki.dat"));
    EXPECT_FALSE(std::filesystem::exists("brak"));

    // The temporary file cannot take the records' place: "wyniki.dat" is a non-empty directory.
    std::filesystem::create_directories("wyniki.dat/zajete");
    {
        PUNKTY punkty;
        punkty.wynik = 40;
        punkty.dodaj_wynik(4);
        EXPECT_TRUE(std::filesystem::is_directory("wyniki.dat/zajete"));
        EXPECT_EQ(punkty.rekordy[1], 40);
        EXPECT_EQ(punkty.teksty_rekordow[1].getString().toAnsiString(), "40");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file was left behind";

    // The same object saves again once the way is clear.
    std::filesystem::remove_all("wyniki.dat");
    EXPECT_TRUE(zapisz_rekordy(zapis, rekordy, "wyniki.dat"));
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n3\n4\n5\n");
}

// Whatever stands at the temporary file's names, the save is never written through a link,
// never into someone else's file, and still succeeds on a name of its own.
TEST_F(Rekordy, ALinkOrAnythingPlantedAtTheTemporaryNameCannotRedirectTheSave) {
    const std::string pierwsza = "wyniki.dat." + std::to_string(getpid()) + ".tmp";
    const std::string druga = "wyniki.dat." + std::to_string(getpid()) + ".1.tmp";
    struct Przypadek {
        const char* opis;
        void (*posadz)(const std::string& pierwsza, const std::string& druga);
        std::vector<std::string> zostaje;  // besides wyniki.dat and the link's target
    };
    const Przypadek przypadki[] = {
        {"a link to a file at the first name",
         [](const std::string& p, const std::string&) {
             std::filesystem::create_symlink("cel/plik", p);
         },
         {}},
        {"a link to nothing yet at the first name",
         [](const std::string& p, const std::string&) {
             std::filesystem::create_symlink("cel/nowy", p);
         },
         {}},
        {"a directory at the first name, a link at the second",
         [](const std::string& p, const std::string& d) {
             std::filesystem::create_directory(p);
             std::filesystem::create_symlink("cel/plik", d);
         },
         {pierwsza, druga}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (const auto& wpis : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(wpis.path());
        }
        std::filesystem::create_directory("cel");
        pisz("cel/plik", "nie ruszac\n");
        pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
        p.posadz(pierwsza, druga);

        PUNKTY punkty;
        punkty.wynik = 50;
        punkty.dodaj_wynik(7);
        EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n3\n4\n50\n");
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status("wyniki.dat")));
        EXPECT_EQ(czytaj("cel/plik"), "nie ruszac\n");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("cel/nowy")));

        std::vector<std::string> zostalo;
        for (const auto& wpis : std::filesystem::directory_iterator(".")) {
            zostalo.push_back(wpis.path().filename().string());
        }
        std::vector<std::string> oczekiwane = p.zostaje;
        oczekiwane.insert(oczekiwane.end(), {"cel", "wyniki.dat"});
        std::sort(zostalo.begin(), zostalo.end());
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(zostalo, oczekiwane);
        if (std::filesystem::is_directory(std::filesystem::symlink_status(pierwsza))) {
            EXPECT_TRUE(std::filesystem::is_empty(pierwsza)) << "the directory was written into";
        }
    }
}

TEST_F(Rekordy, ASaveIntoAReadOnlyDirectoryKeepsTheOldFileByteForByte) {
    const std::string stary = "1\r\n2\r\n3\r\n4\r\n5\r\n";
    pisz("wyniki.dat", stary);
    ASSERT_EQ(chmod(".", 0555), 0);
    // Root ignores permissions, so the save runs in a child that gives them up.
    const pid_t dziecko = fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(10);
        }
        PUNKTY punkty;
        if (punkty.rekordy[2] != 3) {
            _exit(11);
        }
        punkty.wynik = 99;
        punkty.dodaj_wynik(5);
        const bool w_pamieci =
            punkty.rekordy[2] == 99 && punkty.teksty_rekordow[2].getString().toAnsiString() == "99";
        _exit(w_pamieci ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(dziecko, &status, 0), dziecko);
    chmod(".", 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(czytaj("wyniki.dat"), stary);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

// Another game saved, or someone edited the file, after this game read it at start-up. Each
// row keeps the higher of the file's value and the game's; the table shows what the file then
// holds, and a game started afterwards loads exactly that.
TEST_F(Rekordy, ASaveMergesTheFileAsItIsNow) {
    struct Przypadek {
        const char* opis;
        std::string na_starcie;            // the file when the game starts
        std::optional<std::string> teraz;  // the file when it saves; none: gone
        int kolory;
        int wynik;
        std::array<int, 5> po;
    };
    const Przypadek przypadki[] = {
        {"another game raised other rows",
         "1\n2\n3\n4\n5\n",
         "1\n50\n3\n60\n5\n",
         5,
         9,
         {1, 50, 9, 60, 5}},
        {"another game beat this record higher",
         "1\n2\n3\n4\n5\n",
         "1\n2\n100\n4\n5\n",
         5,
         50,
         {1, 2, 100, 4, 5}},
        {"lowered by hand: the higher value wins",
         "10\n20\n30\n40\n50\n",
         "1\n2\n3\n4\n5\n",
         3,
         11,
         {11, 20, 30, 40, 50}},
        {"CR LF from the Windows game",
         "0\n0\n0\n0\n0\n",
         "7\r\n0\r\n0\r\n8\r\n0\r\n",
         7,
         1,
         {7, 0, 0, 8, 1}},
        {"a negative row in the file stays negative",
         "1\n-5\n3\n4\n5\n",
         "1\n-5\n3\n4\n9\n",
         3,
         9,
         {9, -5, 3, 4, 9}},
        {"the file is gone", "-5\n-6\n0\n0\n-2\n", std::nullopt, 5, 1, {-5, -6, 1, 0, -2}},
        {"rows a short file lacks add nothing",
         "-5\n-6\n0\n0\n-2\n",
         "7\n",
         5,
         1,
         {7, -6, 1, 0, -2}},
        {"a row that is no number adds nothing",
         "-5\n-6\n0\n0\n-2\n",
         "8\nxyz\n9\n",
         5,
         1,
         {8, -6, 1, 0, -2}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::filesystem::remove("wyniki.dat");
        pisz("wyniki.dat", p.na_starcie);
        PUNKTY punkty;
        std::filesystem::remove("wyniki.dat");
        if (p.teraz) {
            pisz("wyniki.dat", *p.teraz);
        }
        punkty.wynik = p.wynik;
        punkty.dodaj_wynik(p.kolory);

        std::string linie;
        for (int i = 0; i < 5; ++i) {
            linie += std::to_string(p.po[i]) + "\n";
            EXPECT_EQ(punkty.teksty_rekordow[i].getString().toAnsiString(),
                      std::to_string(p.po[i]));
        }
        EXPECT_EQ(rekordy_z(punkty), p.po);
        EXPECT_EQ(czytaj("wyniki.dat"), linie);
        PUNKTY nastepna;
        EXPECT_EQ(rekordy_z(nastepna), p.po) << "read back by the next game";
    }
}

// Games take turns: a save that finds another game's save under way waits for it and keeps
// what it saved; a lock that is never given up delays a save by the limit only.
TEST_F(Rekordy, ASaveWaitsForAnotherGamesSaveButNotForever) {
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    int nasze[5] = {1, 2, 3, 4, 5};
    std::promise<void> zalozona;
    std::thread inna_gra([&zalozona] {
        // Between its read and its replace: a save coming now must wait for the new file.
        const BLOKADA_ZAPISU blokada("wyniki.dat", std::chrono::seconds(1));
        zalozona.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ZAPIS_PLIKU zapis;
        const int jej[5] = {1, 77, 3, 4, 5};
        zapisz_rekordy(zapis, jej, "wyniki.dat");
    });
    zalozona.get_future().wait();
    nasze[2] = 30;
    ZAPIS_PLIKU zapis;
    // A limit far beyond the other save, however slow the disk.
    EXPECT_TRUE(zapisz_rekordy_scalone(zapis, nasze, "wyniki.dat", std::chrono::seconds(30)));
    inna_gra.join();
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n77\n30\n4\n5\n");

    const BLOKADA_ZAPISU na_zawsze("wyniki.dat", std::chrono::seconds(1));
    ASSERT_TRUE(na_zawsze.zalozona());
    EXPECT_FALSE(BLOKADA_ZAPISU("wyniki.dat", std::chrono::milliseconds(20)).zalozona());
    nasze[4] = 50;
    EXPECT_TRUE(zapisz_rekordy_scalone(zapis, nasze, "wyniki.dat", std::chrono::milliseconds(20)));
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n77\n30\n4\n50\n");
}

TEST_F(Rekordy, TheLoaderReadsStreamsLikeTheFile) {
    std::istringstream wejscie("  11\r\n-3 xyz 8");
    int rekordy[5] = {1, 1, 1, 1, 1};
    wczytaj_rekordy(wejscie, rekordy);
    // Slots it reaches are assigned (the unreadable one as 0); later ones keep their value.
    EXPECT_EQ(rekordy[0], 11);
    EXPECT_EQ(rekordy[1], -3);
    EXPECT_EQ(rekordy[2], 0);
    EXPECT_EQ(rekordy[3], 1);
    EXPECT_EQ(rekordy[4], 1);
}

}  // namespace
