// Records: how "wyniki.dat" is read, when it is written, and that a save never loses it, nor
// what another game saved meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "koniec_sesji.h"
#include "punkty.h"
#include "wspolne.h"

namespace {

class Rekordy : public WKatalogu {};

std::array<int, 5> rekordy_z_tablicy(const int (&rekordy)[5]) {
    return {rekordy[0], rekordy[1], rekordy[2], rekordy[3], rekordy[4]};
}

std::array<int, 5> rekordy_z(const PUNKTY& punkty) {
    return {punkty.rekordy[0], punkty.rekordy[1], punkty.rekordy[2], punkty.rekordy[3],
            punkty.rekordy[4]};
}

// The file, as a game loads it and then writes it at its first record. A damaged value costs
// only its own row, which the save then fills with the game's value: a line of its own in a
// file laid out a value a line, a word of its own in one packed several to a line. (The layouts
// a whitespace-separated file of five numbers takes are tests/rekordy_pliku's, on each system.)
TEST_F(Rekordy, LoadTheFileAValueARow) {
    struct Przypadek {
        std::string opis;
        std::optional<std::string> tresc;  // none: no file
        std::array<int, 5> rekordy;
    };
    std::vector<Przypadek> przypadki = {
        {"no file", std::nullopt, {0, 0, 0, 0, 0}},
        {"empty file", "", {0, 0, 0, 0, 0}},
        {"five lines", "0\n120\n354\n0\n0\n", {0, 120, 354, 0, 0}},
        {"CR LF line ends", "7\r\n120\r\n354\r\n1\r\n2\r\n", {7, 120, 354, 1, 2}},
        {"no line end after the last", "1\n2\n3\n4\n5", {1, 2, 3, 4, 5}},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "7\r\n8\r\n9\r\n10\r\n11\r\n",
         {7, 8, 9, 10, 11}},
        {"part of a byte-order mark damages the first line",
         "\xEF\xBB"
         "7\n8\n9\n10\n11\n",
         {0, 8, 9, 10, 11}},
        {"a byte-order mark further on is damage",
         "7\n\xEF\xBB\xBF"
         "8\n9\n10\n11\n",
         {7, 0, 9, 10, 11}},
        {"white space around the numbers",
         "  +8 \n-5\t\t\n 9\r\n10  \r\n\v11\f\n",
         {8, -5, 9, 10, 11}},
        {"only three lines", "4\n5\n6\n", {4, 5, 6, 0, 0}},
        {"extra lines ignored", "1\n2\n3\n4\n5\n6\n7\n", {1, 2, 3, 4, 5}},
        {"a blank line is no row", "1\n\n3\n4\n5\n", {1, 3, 4, 5, 0}},
        {"five lines: two numbers on one are one damaged row",
         "1 2\n3\n4\n5\n6\n",
         {0, 3, 4, 5, 6}},
        {"five lines: a sign apart from its digits is one damaged row",
         "3\n- 4\n5\n6\n7\n",
         {3, 0, 5, 6, 7}},
        {"five lines: text within a line is one damaged row",
         "1\n2\n3 x 4\n5\n6\n",
         {1, 2, 0, 5, 6}},
        {"fewer lines: a line break lost between two values",
         "11\n22 33\n44\n55\n",
         {11, 22, 33, 44, 55}},
        {"one line: a damaged word is one damaged row", "1 2 x 4 5", {1, 2, 0, 4, 5}},
        {"one line: a sign apart from its digits is two words", "3 - 4", {3, 0, 4, 0, 0}},
        {"a number glued to text", "12abc\n5\n", {0, 5, 0, 0, 0}},
        {"a lone sign", "3\n-\n4\n", {3, 0, 4, 0, 0}},
        {"a decimal point", "3.5\n4\n", {0, 4, 0, 0, 0}},
        {"too big reads as the limit", "1\n99999999999\n5\n", {1, INT_MAX, 5, 0, 0}},
        {"too small reads as the limit", "-99999999999\n5\n", {INT_MIN, 5, 0, 0, 0}},
        {"limits themselves", "2147483647\n-2147483648\n1\n", {INT_MAX, INT_MIN, 1, 0, 0}},
        // Past any 64-bit accumulator: 2^64 + 1 and twenty nines read as the limits too.
        {"twenty digits read as the limit",
         "18446744073709551617\n99999999999999999999\n-18446744073709551617\n"
         "-99999999999999999999\n7\n",
         {INT_MAX, INT_MAX, INT_MIN, INT_MIN, 7}},
        {"binary garbage", std::string("\x00\xff\x12\n\x00", 5), {0, 0, 0, 0, 0}},
        {"the fourth line damaged", "-1\n50\n-1\nx\n80\n", {-1, 50, -1, 0, 80}},
    };
    for (int zla = 0; zla < 5; ++zla) {
        Przypadek p{"line " + std::to_string(zla + 1) + " damaged", "", {11, 22, 33, 44, 55}};
        for (int i = 0; i < 5; ++i) {
            *p.tresc += i == zla ? "3x\n" : std::to_string(p.rekordy[i]) + "\n";
        }
        p.rekordy[zla] = 0;
        przypadki.push_back(p);
    }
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

        // A record for seven colours: every other row is written as it was read.
        punkty.wynik = 5000;
        punkty.dodaj_wynik(7);
        std::string linie;
        for (int i = 0; i < 5; ++i) {
            linie += std::to_string(i == 4 ? 5000 : p.rekordy[i]) + "\n";
        }
        EXPECT_EQ(czytaj("wyniki.dat"), linie);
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

// A save refused for a while (here: a non-empty directory stands at the records' name, so the
// new file cannot take its place) keeps the record in memory and on screen, leaves nothing
// behind, and the record reaches the file at the next offer once the way is clear: a record
// of its own or not, merged with what the file then holds.
TEST_F(Rekordy, ARecordWhoseSaveFailedIsSavedAtTheNextOffer) {
    // The temporary file cannot be created: its directory does not exist.
    ZAPIS_PLIKU zapis;
    const int rekordy[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(zapisz_rekordy(zapis, rekordy, "brak/wyniki.dat"));
    EXPECT_FALSE(std::filesystem::exists("brak"));

    std::filesystem::create_directories("wyniki.dat/zajete");
    PUNKTY punkty;
    punkty.wynik = 40;
    punkty.dodaj_wynik(4);
    EXPECT_TRUE(std::filesystem::is_directory("wyniki.dat/zajete"));
    EXPECT_EQ(punkty.rekordy[1], 40);
    EXPECT_EQ(punkty.teksty_rekordow[1].getString().toAnsiString(), "40");
    punkty.wynik = 0;  // a new game: nothing to beat, still refused
    punkty.dodaj_wynik(4);
    EXPECT_TRUE(std::filesystem::is_directory("wyniki.dat/zajete"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left behind";

    // Room again, and another game saved meanwhile.
    std::filesystem::remove_all("wyniki.dat");
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    punkty.dodaj_wynik(7);  // the close of the window, with a score of 0
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n40\n3\n4\n5\n");
    EXPECT_EQ(rekordy_z(punkty), (std::array<int, 5>{1, 40, 3, 4, 5}));
    EXPECT_EQ(punkty.teksty_rekordow[2].getString().toAnsiString(), "3");

    // Saved: the next offer that beats nothing leaves the file alone.
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    punkty.dodaj_wynik(7);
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

// A records file that is a link is read through it, but a save replaces the link itself with
// the new file, as atomic replacement does: following it would let anyone who can write to the
// folder aim the save at any of the player's files.
TEST_F(Rekordy, ARecordsFileThatIsALinkIsReplacedNotWrittenThrough) {
    std::filesystem::create_directory("cel");
    pisz("cel/plik", "1\n2\n3\n4\n5\n");
    std::filesystem::create_symlink("cel/plik", "wyniki.dat");
    PUNKTY punkty;
    EXPECT_EQ(rekordy_z(punkty), (std::array<int, 5>{1, 2, 3, 4, 5}));
    punkty.wynik = 30;
    punkty.dodaj_wynik(5);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("wyniki.dat")));
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n30\n4\n5\n");
    EXPECT_EQ(czytaj("cel/plik"), "1\n2\n3\n4\n5\n");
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
        std::string opis;
        std::string na_starcie;            // the file when the game starts
        std::optional<std::string> teraz;  // the file when it saves; none: gone
        int kolory;
        int wynik;
        std::array<int, 5> po;
    };
    std::vector<Przypadek> przypadki = {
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
        {"a row that is no number adds nothing, the rows after it do",
         "-5\n-6\n0\n0\n-2\n",
         "8\nxyz\n9\n",
         5,
         1,
         {8, -6, 9, 0, -2}},
        {"the fourth line damaged: the game's value takes its place",
         "-1\n50\n-1\nx\n80\n",
         "-1\n50\n-1\nx\n80\n",
         5,
         0,
         {-1, 50, 0, 0, 80}},
        {"a byte-order mark",
         "1\n2\n3\n4\n5\n",
         "\xEF\xBB\xBF"
         "9\r\n9\r\n9\r\n9\r\n9\r\n",
         4,
         20,
         {9, 20, 9, 9, 9}},
        {"trailing spaces", "1\n2\n3\n4\n5\n", "9 \n9\t\n9  \r\n1 \n9\n", 6, 7, {9, 9, 9, 7, 9}},
        {"a file of two lines", "1\n2\n3\n4\n5\n", "0\n8\n", 3, 6, {6, 8, 3, 4, 5}},
    };
    // A damaged line in each place, in a file another game raised everywhere: that row alone
    // keeps this game's value.
    for (int zla = 0; zla < 5; ++zla) {
        Przypadek p{"line " + std::to_string(zla + 1) + " damaged",
                    "10\n20\n30\n40\n50\n",
                    "",
                    5,
                    35,
                    {11, 21, 35, 41, 51}};
        for (int i = 0; i < 5; ++i) {
            *p.teraz += i == zla ? "#\n" : std::to_string(11 + 10 * i) + "\n";
        }
        p.po[zla] = zla == 2 ? 35 : 10 + 10 * zla;
        przypadki.push_back(p);
    }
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
    EXPECT_EQ(zapisz_rekordy_scalone(zapis, nasze, "wyniki.dat", std::chrono::seconds(30)),
              ZAPIS::zapisany);
    inna_gra.join();
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n77\n30\n4\n5\n");

    // Held for good: the save gives up, and writes nothing.
    const BLOKADA_ZAPISU na_zawsze("wyniki.dat", std::chrono::seconds(1));
    ASSERT_TRUE(na_zawsze.zalozona());
    nasze[4] = 50;
    std::string powod;
    EXPECT_EQ(
        zapisz_rekordy_scalone(zapis, nasze, "wyniki.dat", std::chrono::milliseconds(20), &powod),
        ZAPIS::zablokowany);
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n77\n30\n4\n5\n");
    EXPECT_NE(powod.find("wyniki.dat"), std::string::npos) << powod;
}

// The new file takes the permission bits of the one it replaces: a file only its owner may read
// must not become readable by all at the next record. A file made new gets the umask's.
TEST_F(Rekordy, TheNewFileKeepsTheOldOnesPermissionBits) {
    for (const mode_t bity : {0600, 0640, 0664, 0444}) {
        SCOPED_TRACE("mode " + std::to_string(bity));
        std::filesystem::remove("wyniki.dat");
        pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
        ASSERT_EQ(chmod("wyniki.dat", bity), 0);
        PUNKTY punkty;
        punkty.wynik = 30;
        punkty.dodaj_wynik(5);
        EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n30\n4\n5\n");
        struct stat po {};
        ASSERT_EQ(stat("wyniki.dat", &po), 0);
        EXPECT_EQ(po.st_mode & 0777, bity);
    }
    std::filesystem::remove("wyniki.dat");
    const mode_t maska = umask(027);
    {
        PUNKTY punkty;
        punkty.wynik = 30;
        punkty.dodaj_wynik(5);
    }
    umask(maska);
    struct stat nowy {};
    ASSERT_EQ(stat("wyniki.dat", &nowy), 0);
    EXPECT_EQ(nowy.st_mode & 0777, 0640u);
}

// How a child process ended, and what it wrote on stderr.
struct Dziecko {
    std::optional<int> status;  // none: still running after its time, and killed
    std::string bledy;
};

// Runs `co` in a child process with its stderr caught; as an ordinary user when this process is
// root, who may read every file, unless `jako_gracz` is false. Its exit code is co's result.
Dziecko w_dziecku(const std::function<int()>& co, bool jako_gracz = true) {
    int rura[2];
    if (pipe(rura) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(rura[0]);
        dup2(rura[1], STDERR_FILENO);
        if (jako_gracz && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(120);
        }
        _exit(co());
    }
    close(rura[1]);
    Dziecko dziecko;
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(
            koniec - std::chrono::steady_clock::now());
        pollfd p{rura[0], POLLIN, 0};
        if (zostalo.count() <= 0 || poll(&p, 1, static_cast<int>(zostalo.count())) <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(rura[0]);
            return dziecko;
        }
        char blok[256];
        const ssize_t ile = read(rura[0], blok, sizeof blok);
        if (ile <= 0) {
            break;
        }
        dziecko.bledy.append(blok, static_cast<std::size_t>(ile));
    }
    close(rura[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    dziecko.status = status;
    return dziecko;
}

// What stands at a name, as far as a save must leave it as it is.
std::string opis_pliku(const char* plik) {
    struct stat informacje {};
    if (lstat(plik, &informacje) != 0) {
        return "nothing";
    }
    std::string opis = "mode " + std::to_string(informacje.st_mode) + " owner " +
                       std::to_string(informacje.st_uid) + " inode " +
                       std::to_string(informacje.st_ino);
    if (S_ISLNK(informacje.st_mode)) {
        opis += " link to " + std::filesystem::read_symlink(plik).string();
    } else if (S_ISREG(informacje.st_mode)) {
        std::ifstream wejscie(plik, std::ios::binary);
        std::ostringstream tresc;
        tresc << wejscie.rdbuf();
        opis += " holding \"" + tresc.str().substr(0, 40) + "\" (" +
                std::to_string(tresc.str().size()) + " bytes)";
    }
    return opis;
}

// Something at the records' name that a game must not replace, nor wait on: a file of another
// user it may not read (in a folder anyone may write to, where the save could replace it), a
// FIFO, a link to a device, a file too big to be a records file, a link that leads nowhere but
// to itself. The game starts at once with no records, plays, and at its last offer says in one
// line why the record was not saved, in the system's words where the system refused; what
// stands at the name is as it was, and nothing is left beside it. Run by a player who is not
// root, who may read everything.
TEST_F(Rekordy, WhatTheGameCannotReadWholeIsLeftAsItIs) {
    struct Przypadek {
        const char* opis;
        void (*posadz)();
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"a file the player may not read",
         [] {
             pisz("wyniki.dat", "900\n800\n700\n600\n500\n");
             // Root's own, then, and read by an ordinary user; else the player's own, closed to
             // all.
             chmod("wyniki.dat", geteuid() == 0 ? 0600 : 0);
         },
         "Permission denied"},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("wyniki.dat", 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "wyniki.dat"); },
         "not a regular file"},
        {"a file bigger than any records file",
         [] { pisz("wyniki.dat", "9\n9\n9\n9\n9\n" + std::string(najwiekszy_plik_rekordow, ' ')); },
         "bigger than a records file can be"},
        {"a link to itself", [] { std::filesystem::create_symlink("wyniki.dat", "wyniki.dat"); },
         "Too many levels of symbolic links"},
    };
    ASSERT_EQ(chmod(".", 0777), 0);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::filesystem::remove("wyniki.dat");
        p.posadz();
        const std::string przed = opis_pliku("wyniki.dat");

        const Dziecko gra = w_dziecku([] {
            PUNKTY punkty;
            if (rekordy_z(punkty) != std::array<int, 5>{0, 0, 0, 0, 0}) {
                return 10;
            }
            punkty.wynik = 50;
            punkty.dodaj_wynik(5);
            if (!punkty.niezapisane || punkty.rekordy[2] != 50 ||
                punkty.teksty_rekordow[2].getString().toAnsiString() != "50") {
                return 11;
            }
            punkty.ostatnia_oferta(5);
            return punkty.niezapisane ? 0 : 12;
        });
        if (!gra.status || !WIFEXITED(*gra.status)) {
            ADD_FAILURE() << (gra.status
                                  ? "the game was killed: status " + std::to_string(*gra.status)
                                  : std::string("the game did not end within 20 s"));
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(*gra.status), 0) << gra.bledy;
        EXPECT_EQ(std::count(gra.bledy.begin(), gra.bledy.end(), '\n'), 1) << gra.bledy;
        EXPECT_EQ(gra.bledy, std::string("zelvon: the records were not saved: wyniki.dat: ") +
                                 p.powod + ", so it is left as it is\n");
        EXPECT_EQ(opis_pliku("wyniki.dat"), przed);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                std::filesystem::directory_iterator()),
                  1)
            << "left beside it";
    }
}

// The state of a process as /proc shows it: 'S' while it sleeps in a system call; 0 once gone.
char stan_procesu(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string linia;
    std::getline(stat, linia);
    const std::size_t nawias = linia.rfind(')');
    return nawias == std::string::npos || nawias + 2 >= linia.size() ? 0 : linia[nawias + 2];
}

// A FIFO at the records' name with a writer already waiting in open for a reader: the game
// reads its records and tries its save without ever opening it, so the writer still waits.
TEST_F(Rekordy, AFifoWithAWriterWaitingIsNeverOpened) {
    ASSERT_EQ(mkfifo("wyniki.dat", 0644), 0);
    int rura[2];
    ASSERT_EQ(pipe(rura), 0);
    const pid_t pisarz = fork();
    ASSERT_GE(pisarz, 0);
    if (pisarz == 0) {
        close(rura[0]);
        const char gotowy = 1;
        // Nothing between this write and the open sleeps: once asleep, it is in the open.
        if (write(rura[1], &gotowy, 1) != 1) {
            _exit(2);
        }
        _exit(open("wyniki.dat", O_WRONLY) >= 0 ? 0 : 3);
    }
    close(rura[1]);
    char gotowy = 0;
    ASSERT_EQ(read(rura[0], &gotowy, 1), 1);
    close(rura[0]);
    const auto termin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stan_procesu(pisarz) != 'S' && std::chrono::steady_clock::now() < termin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(stan_procesu(pisarz), 'S') << "the writer never waited in its open";

    PUNKTY punkty;
    punkty.wynik = 50;
    punkty.dodaj_wynik(5);
    EXPECT_TRUE(punkty.niezapisane);
    // A writer let go ends at once; a little time for that.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const pid_t skonczony = waitpid(pisarz, nullptr, WNOHANG);
    EXPECT_EQ(skonczony, 0) << "the writer's open was let through";
    if (skonczony == 0) {
        // Only while it is still this test's child: a number reaped may be another's by now.
        kill(pisarz, SIGKILL);
        waitpid(pisarz, nullptr, 0);
    }
    EXPECT_EQ(rekordy_z(punkty), (std::array<int, 5>{0, 0, 50, 0, 0}));
    EXPECT_EQ(std::filesystem::symlink_status("wyniki.dat").type(),
              std::filesystem::file_type::fifo);
}

// A save that fails says why in the system's own words, as the create of its new file failed:
// never that the name it was to take was free. The old file stays whole.
TEST_F(Rekordy, AFailedSaveNamesTheSystemsReason) {
    struct Przypadek {
        const char* opis;
        bool jako_gracz;
        // In the child, before the game starts: 0, or 77 when it cannot be set up here.
        int (*przygotuj)();
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"a folder the player may not write", true, [] { return 0; }, "Permission denied"},
        {"a read-only file system", false,
         [] {
             // The folder mounted read-only over itself, in a mount namespace of the child's own.
             const std::string tu = std::filesystem::current_path().string();
             if (unshare(CLONE_NEWNS) != 0 ||
                 mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount(tu.c_str(), tu.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                 return 77;
             }
             if (mount(nullptr, tu.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                     0 ||
                 chdir(tu.c_str()) != 0) {
                 return 13;
             }
             return 0;
         },
         "Read-only file system"},
    };
    const std::string stary = "1\n2\n3\n4\n5\n";
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pisz("wyniki.dat", stary);
        ASSERT_EQ(chmod(".", 0555), 0);
        const Dziecko gra = w_dziecku(
            [&p] {
                if (const int kod = p.przygotuj(); kod != 0) {
                    return kod;
                }
                PUNKTY punkty;
                punkty.wynik = 50;
                punkty.ostatnia_oferta(5);
                return punkty.niezapisane && punkty.rekordy[2] == 50 ? 0 : 11;
            },
            p.jako_gracz);
        chmod(".", 0755);
        ASSERT_TRUE(gra.status && WIFEXITED(*gra.status)) << gra.bledy;
        if (WEXITSTATUS(*gra.status) == 77) {
            std::cout << "skipped: no mount namespace to make a read-only file system in\n";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(*gra.status), 0) << gra.bledy;
        EXPECT_EQ(gra.bledy,
                  std::string("zelvon: the records were not saved: wyniki.dat: ") + p.powod + "\n");
        EXPECT_EQ(czytaj("wyniki.dat"), stary);
    }
}

// A folder where no lock can be had at all (one the player may write but not list, whose lock
// file's name a directory has taken): the saves go ahead, each of them, and the game says once,
// at the first, that they cannot take turns and why.
TEST_F(Rekordy, WhereNoLockCanBeHadTheGameSaysSoOnce) {
    std::filesystem::create_directory("wyniki.dat.lock");
    ASSERT_EQ(chmod(".", 0333), 0);
    const Dziecko gra = w_dziecku([] {
        PUNKTY punkty;
        for (int kolory = 3; kolory <= 5; ++kolory) {
            punkty.wynik = 10 * kolory;
            punkty.dodaj_wynik(kolory);
            if (punkty.niezapisane) {
                return 10 + kolory;
            }
        }
        punkty.ostatnia_oferta(5);
        return punkty.niezapisane ? 20 : 0;
    });
    chmod(".", 0755);
    ASSERT_TRUE(gra.status && WIFEXITED(*gra.status)) << gra.bledy;
    EXPECT_EQ(WEXITSTATUS(*gra.status), 0) << gra.bledy;
    EXPECT_EQ(gra.bledy,
              "zelvon: saves into the folder of wyniki.dat cannot take turns with other games' "
              "(no lock: Is a directory)\n");
    EXPECT_EQ(czytaj("wyniki.dat"), "30\n40\n50\n0\n0\n");
}

// The last offer of the running score, which every way out makes (the window closed, a signal,
// a lost display, Windows' end of session: KONIEC_SESJI's destructor and its handlers): for every
// number of colours, and with a record an earlier save could not keep and a running score that
// beats nothing. It is made while the board and all else still stand, and the board's own offer
// on its way out then has nothing left to do.
class OstatniaOferta : public WKatalogu {
protected:
    // KONIEC_SESJI takes these signals for the game's whole run; the test program has them back.
    void SetUp() override {
        WKatalogu::SetUp();
        for (int i = 0; i < 3; ++i) {
            sigaction(kSygnaly[i], nullptr, &stare_[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            sigaction(kSygnaly[i], &stare_[i], nullptr);
        }
        WKatalogu::TearDown();
    }

private:
    static constexpr int kSygnaly[3] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction stare_[3]{};
};

TEST_F(OstatniaOferta, EveryWayOutKeepsTheRunningScoreBeforeAnythingElseGoes) {
    for (int kolory = 3; kolory <= 7; ++kolory) {
        for (const bool wczesniej_nieudany : {false, true}) {
            SCOPED_TRACE(std::to_string(kolory) + " colours" +
                         (wczesniej_nieudany ? ", the game over's save failed" : ""));
            pisz("wyniki.dat", "-1\n-1\n-1\n-1\n-1\n");
            std::string oczekiwane;
            for (int i = 0; i < 5; ++i) {
                oczekiwane += i == kolory - 3 ? "20\n" : "-1\n";
            }
            {
                PLANSZA plansza;
                plansza.liczba_kolorow = static_cast<short>(kolory);
                std::optional<KONIEC_SESJI> koniec_sesji;
                koniec_sesji.emplace(nullptr, plansza);
                plansza.punkty.wynik = 20;
                if (wczesniej_nieudany) {
                    // A directory stands at the name for the game over's save: nothing can
                    // replace it. Then the next game scores nothing.
                    std::filesystem::rename("wyniki.dat", "odlozony");
                    std::filesystem::create_directories("wyniki.dat/zajete");
                    plansza.punkty.dodaj_wynik(kolory);
                    ASSERT_TRUE(plansza.punkty.niezapisane);
                    std::filesystem::remove_all("wyniki.dat");
                    std::filesystem::rename("odlozony", "wyniki.dat");
                    plansza.punkty.wynik = 0;
                }
                koniec_sesji.reset();
                EXPECT_EQ(czytaj("wyniki.dat"), oczekiwane);
                EXPECT_FALSE(plansza.punkty.niezapisane);
                plansza.punkty.wynik = 99;
            }
            EXPECT_EQ(czytaj("wyniki.dat"), oczekiwane) << "the board's destructor offered again";
        }
    }
}

// At the last offer no window waits on the lock: it waits for another game's save longer than a
// game over does (limit_ostatniej_blokady), and the record a game over would have left for a
// later offer is saved.
TEST_F(OstatniaOferta, WaitsForAnotherGamesSaveLongerThanAGameOver) {
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    PUNKTY punkty;
    auto inna_gra = std::make_unique<BLOKADA_ZAPISU>("wyniki.dat", std::chrono::seconds(0));
    ASSERT_TRUE(inna_gra->zalozona());
    // Twice the game over's limit, half the last offer's.
    std::thread puszczenie([&inna_gra] {
        std::this_thread::sleep_for(2 * limit_blokady);
        inna_gra.reset();
    });
    punkty.wynik = 30;
    punkty.ostatnia_oferta(5);
    puszczenie.join();
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n30\n4\n5\n");
    EXPECT_FALSE(punkty.niezapisane);
}

TEST_F(Rekordy, TheLoaderReadsStreamsLikeTheFileAndTellsWhichSlots) {
    std::istringstream wejscie("  11\r\n-3 xyz\n\n7");
    int rekordy[5] = {1, 1, 1, 1, 1};
    const std::bitset<5> wczytane = wczytaj_rekordy(wejscie, rekordy);
    // Slots it cannot read, or does not reach, keep their value.
    EXPECT_EQ(rekordy_z_tablicy(rekordy), (std::array<int, 5>{11, -3, 1, 7, 1}));
    EXPECT_EQ(wczytane, std::bitset<5>("01011"));

    // Longer than any records file: nothing of it is taken, however it starts.
    std::istringstream ogromne("9\n9\n9\n9\n9\n" + std::string(najwiekszy_plik_rekordow, ' '));
    EXPECT_EQ(wczytaj_rekordy(ogromne, rekordy), std::bitset<5>());
    EXPECT_EQ(rekordy_z_tablicy(rekordy), (std::array<int, 5>{11, -3, 1, 7, 1}));
}

// A records file of exactly the largest size is read, through the game's file and through the
// loader's text and stream; one byte more is not a records file, whichever way it comes.
TEST_F(Rekordy, AFileOfTheLargestSizeIsReadAndOneByteMoreIsNot) {
    const std::string rekordy_w_pliku = "9\n8\n7\n6\n5\n";
    for (const std::size_t rozmiar : {najwiekszy_plik_rekordow, najwiekszy_plik_rekordow + 1}) {
        SCOPED_TRACE(std::to_string(rozmiar) + " bytes");
        const bool czytany = rozmiar == najwiekszy_plik_rekordow;
        const std::array<int, 5> oczekiwane =
            czytany ? std::array<int, 5>{9, 8, 7, 6, 5} : std::array<int, 5>{0, 0, 0, 0, 0};
        const std::string tresc =
            rekordy_w_pliku + std::string(rozmiar - rekordy_w_pliku.size(), ' ');
        pisz("wyniki.dat", tresc);
        ASSERT_EQ(std::filesystem::file_size("wyniki.dat"), rozmiar);
        const ODCZYT odczyt = ODCZYT_PLIKU().czytaj("wyniki.dat", najwiekszy_plik_rekordow);
        EXPECT_EQ(odczyt.stan, czytany ? ODCZYT::przeczytany : ODCZYT::obcy) << odczyt.powod;
        EXPECT_EQ(rekordy_z(PUNKTY()), oczekiwane);

        int z_tekstu[5] = {0, 0, 0, 0, 0};
        EXPECT_EQ(wczytaj_rekordy(tresc, z_tekstu).count(), czytany ? 5u : 0u);
        EXPECT_EQ(rekordy_z_tablicy(z_tekstu), oczekiwane);
        int ze_strumienia[5] = {0, 0, 0, 0, 0};
        std::istringstream strumien(tresc);
        EXPECT_EQ(wczytaj_rekordy(strumien, ze_strumienia).count(), czytany ? 5u : 0u);
        EXPECT_EQ(rekordy_z_tablicy(ze_strumienia), oczekiwane);
    }
}

}  // namespace
