// Play in the real window: selecting, moving, refused moves, lines and the score, the end of
// a game and what reaches "wyniki.dat", from one game or two sharing a folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "napisy.h"
#include "odczyt.h"

namespace okno {
namespace {

// Pixels that differ between two pictures outside the given cells' 50x50 squares.
int roznice_poza(const Zrzut& a, const Zrzut& b, const std::vector<int>& pola) {
    int ile = 0;
    for (int y = 0; y < a.wysokosc(); ++y) {
        for (int x = 0; x < a.szerokosc(); ++x) {
            const bool w_polu = std::any_of(pola.begin(), pola.end(), [&](int p) {
                const int x0 = 256 + 56 * (p % 9);
                const int y0 = 50 + 56 * (p / 9);
                return x >= x0 && x < x0 + 50 && y >= y0 && y < y0 + 50;
            });
            ile += !w_polu && a(x, y) != b(x, y) ? 1 : 0;
        }
    }
    return ile;
}

std::vector<int> wybrane(const Zrzut& z) {
    std::vector<int> pola;
    for (int i = 0; i < 81; ++i) {
        if (wybrana(z, i / 9, i % 9)) {
            pola.push_back(i);
        }
    }
    return pola;
}

void kliknij_pole(GraWOknie& gra, int pole) {
    const Punkt p = srodek_pola(pole / 9, pole % 9);
    gra.klik(p.x, p.y);
}

struct Plik {
    std::string tresc;
    ino_t inode = 0;
    std::filesystem::file_time_type czas;
};

std::optional<Plik> stan_pliku(const std::filesystem::path& sciezka) {
    struct stat s {};
    if (::stat(sciezka.c_str(), &s) != 0) {
        return std::nullopt;
    }
    return Plik{czytaj_plik(sciezka), s.st_ino, std::filesystem::last_write_time(sciezka)};
}

// The records file as the game under test writes it.
std::string rekordy(int trzy, int cztery, int piec, int szesc, int siedem) {
    std::string tresc;
    for (int r : {trzy, cztery, piec, szesc, siedem}) {
        tresc += std::to_string(r) + polecenie_gry().koniec_linii();
    }
    return tresc;
}

TEST(GraRuch, AClickSelectsOnlyThatBallAndASecondClickOnItKeepsIt) {
    GraWOknie gra;
    gra.bariera();
    const Zrzut poczatek = gra.zrzut();
    const Kody kody = plansza(poczatek);
    std::vector<int> kule;
    for (int i = 0; i < 81; ++i) {
        if (kody[static_cast<size_t>(i)] > 0) {
            kule.push_back(i);
        }
    }
    ASSERT_EQ(kule.size(), 3u);
    const int a = kule[0];
    const int b = kule[1];

    kliknij_pole(gra, a);
    gra.bariera();
    const Zrzut po_a = gra.zrzut();
    EXPECT_EQ(wybrane(po_a), std::vector<int>{a});
    EXPECT_EQ(plansza(po_a), kody);
    EXPECT_EQ(roznice_poza(poczatek, po_a, {a}), 0) << "more than the ball's cell changed";
    EXPECT_GT(roznice_poza(poczatek, po_a, {}), 0);

    // Outside b's cell the picture is the first one again: a is back to its normal look.
    kliknij_pole(gra, b);
    gra.bariera();
    const Zrzut po_b = gra.zrzut();
    EXPECT_EQ(wybrane(po_b), std::vector<int>{b});
    EXPECT_EQ(roznice_poza(poczatek, po_b, {b}), 0);

    kliknij_pole(gra, b);
    gra.bariera();
    const Zrzut znowu_b = gra.zrzut();
    EXPECT_EQ(znowu_b, po_b) << po_b.opis_roznic(znowu_b);
}

TEST(GraRuch, AMoveCarriesTheColourAndBringsExactlyThePreviewedBalls) {
    GraWOknie gra;
    Gracz gracz(gra, 0);
    int nowe_zapowiedzi = 0;
    int sprawdzone = 0;
    for (int raz = 0; raz < 10 && sprawdzone < 3; ++raz) {
        const Tura t = gracz.ruch(Zamiar::bez_linii);
        ASSERT_EQ(t.stan, 1);
        if (!t.znikniete.empty()) {
            continue;  // the new balls happened to make a line of their own: not a plain turn
        }
        ++sprawdzone;
        SCOPED_TRACE("turn " + std::to_string(raz));
        const auto z = static_cast<size_t>(t.ruch.z);
        const auto na = static_cast<size_t>(t.ruch.na);
        EXPECT_EQ(t.przed[na], 0);
        EXPECT_EQ(t.po[na], t.przed[z]) << "the colour did not arrive";

        // Read straight from the two pictures: all else that changed is a new ball on a cell
        // that was empty (or that the move emptied).
        std::vector<int> kolory_nowych;
        for (size_t i = 0; i < 81; ++i) {
            if (i == na || t.przed[i] == t.po[i]) {
                continue;
            }
            EXPECT_TRUE(t.przed[i] == 0 || i == z) << "cell " << i << " lost its ball";
            if (t.po[i] != 0) {
                kolory_nowych.push_back(t.po[i]);
            }
        }
        if (t.po[z] == t.przed[z]) {
            kolory_nowych.push_back(t.po[z]);  // a new ball of the same colour took its place
        }
        std::vector<int> zapowiedziane(t.podglad_przed.begin(), t.podglad_przed.end());
        std::sort(kolory_nowych.begin(), kolory_nowych.end());
        std::sort(zapowiedziane.begin(), zapowiedziane.end());
        EXPECT_EQ(kolory_nowych, zapowiedziane);

        for (int kod : t.podglad_po) {
            EXPECT_GE(kod, 1);
            EXPECT_LE(kod, 5);
        }
        nowe_zapowiedzi += t.podglad_po != t.podglad_przed ? 1 : 0;
        EXPECT_TRUE(pokazuje_wynik(t.zrzut, 0));
        EXPECT_EQ(t.niezgodnosc, "");
    }
    EXPECT_EQ(sprawdzone, 3);
    // Each preview is a new draw; three draws all equal to the one before is a 1 in 2e6 chance.
    EXPECT_GT(nowe_zapowiedzi, 0);
}

TEST(GraRuch, AMoveToACellTheBallCannotReachChangesNothing) {
    GraWOknie gra;
    Gracz gracz(gra, 0);
    bool zamurowana = false;  // a ball with no empty neighbour
    bool odcieta = false;     // an empty cell the ball's empty area does not reach
    for (int raz = 0; raz < 80 && !(zamurowana && odcieta); ++raz) {
        const Zrzut z = gra.zrzut();
        if (stan(z) == 2) {
            gracz.resetuj();
            continue;
        }
        const Kody kody = plansza(z);
        std::optional<Ruch> odmowa;
        const char* opis = "";
        for (int kula = 0; kula < 81 && !odmowa; ++kula) {
            if (kody[static_cast<size_t>(kula)] <= 0) {
                continue;
            }
            const auto cele = osiagalne(kody, kula);
            const bool brak_ruchu =
                std::none_of(cele.begin(), cele.end(), [](bool b) { return b; });
            if (brak_ruchu == zamurowana) {
                continue;  // this kind is done
            }
            for (int cel = 0; cel < 81; ++cel) {
                if (kody[static_cast<size_t>(cel)] == 0 && !cele[static_cast<size_t>(cel)]) {
                    odmowa = Ruch{kula, cel};
                    opis = brak_ruchu ? "a walled-in ball" : "a cell cut off from the ball";
                    (brak_ruchu ? zamurowana : odcieta) = true;
                    break;
                }
            }
        }
        if (!odmowa) {
            ASSERT_EQ(gracz.ruch(Zamiar::koniec).niezgodnosc, "");
            continue;
        }
        SCOPED_TRACE(opis);
        kliknij_pole(gra, odmowa->z);
        gra.bariera();
        const Zrzut wybrana_kula = gra.zrzut();
        ASSERT_EQ(wybrane(wybrana_kula), std::vector<int>{odmowa->z});
        kliknij_pole(gra, odmowa->na);
        gra.bariera();
        const Zrzut po = gra.zrzut();
        EXPECT_EQ(po, wybrana_kula) << wybrana_kula.opis_roznic(po);
    }
    EXPECT_TRUE(zamurowana) << "no walled-in ball came up in 80 turns";
    EXPECT_TRUE(odcieta) << "no cut-off cell came up in 80 turns";
}

TEST(GraWynik, ALineVanishesAndTheBoxShowsItsPoints) {
    GraWOknie gra;
    Gracz gracz(gra, 0);
    std::optional<Tura> z_linia;
    for (int raz = 0; raz < 300 && !z_linia; ++raz) {
        if (stan(gra.zrzut()) == 2) {
            gracz.resetuj();
        }
        Tura t = gracz.ruch(Zamiar::punkty);
        ASSERT_EQ(t.niezgodnosc, "");
        // The first points of a game, from one straight line the moved ball completed.
        if (t.linia && t.wynik == t.punkty) {
            const auto& zn = t.znikniete;
            const auto wspolne = [&](auto cecha) {
                return std::all_of(zn.begin(), zn.end(),
                                   [&](int p) { return cecha(p) == cecha(zn.front()); });
            };
            if (wspolne([](int p) { return p / 9; }) || wspolne([](int p) { return p % 9; }) ||
                wspolne([](int p) { return p / 9 - p % 9; }) ||
                wspolne([](int p) { return p / 9 + p % 9; })) {
                z_linia = std::move(t);
            }
        }
        // This game's first points went elsewhere (new balls, or two lines at once): a new game
        // is the next chance, sooner than playing this one to its end.
        if (!z_linia && t.wynik > 0) {
            gracz.resetuj();
        }
    }
    ASSERT_TRUE(z_linia) << "no line in 300 moves";
    const Tura& t = *z_linia;
    const int kule = static_cast<int>(t.znikniete.size());
    ASSERT_GE(kule, 5);
    EXPECT_NE(std::find(t.znikniete.begin(), t.znikniete.end(), t.ruch.na), t.znikniete.end())
        << "the moved ball was not part of the line";
    EXPECT_TRUE(t.nowe.empty()) << "new balls came after a line";
    EXPECT_EQ(t.podglad_po, t.podglad_przed);
    // Five colours: 5 points, 2 more for each ball beyond five.
    EXPECT_EQ(t.wynik, 5 + 2 * (kule - 5));
    // The box, read against every number up to 300, shows that and nothing else.
    EXPECT_EQ(odczytaj_wynik(t.zrzut, 0, 300), std::optional<int>(t.wynik));
}

TEST(GraKoniec, AFullBoardEndsTheGameAndTheScoreBecomesTheRecord) {
    GraWOknie gra;
    // Seven colours chosen meanwhile wait for a restart: the game, and its record, stay at five.
    const Punkt opcje = srodek(Guzik::opcje);
    gra.klik(opcje.x, opcje.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 3; }));
    gra.klik(310, 270);
    gra.klik(opcje.x, opcje.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 1; }));
    Gracz gracz(gra, 0);
    gracz.graj_do_punktow(1);
    const int wynik = gracz.graj_do_konca();
    ASSERT_GT(wynik, 0);

    const Zrzut koniec = gra.zrzut();
    ASSERT_EQ(stan(koniec), 2);
    const Porownanie baner =
        porownaj(koniec, {"Koniec gry!", 50, sf::Text::Regular, 380.f, 240.f}, kPanel);
    EXPECT_TRUE(baner.zgodne()) << baner.opis();
    EXPECT_TRUE(pokazuje_wynik(koniec, wynik));

    const auto plik = gra.katalog() / "wyniki.dat";
    const auto zapisany = stan_pliku(plik);
    ASSERT_TRUE(zapisany) << "no wyniki.dat after the game ended";
    EXPECT_EQ(zapisany->tresc, rekordy(0, 0, wynik, 0, 0));

    // The board under the banner takes no clicks.
    gra.bariera();
    const Zrzut przed = gra.zrzut();
    for (int pole : {0, 40, 80, 4, 76}) {
        kliknij_pole(gra, pole);
    }
    gra.bariera();
    const Zrzut po = gra.zrzut();
    EXPECT_EQ(po, przed) << przed.opis_roznic(po);

    const Punkt wyniki = srodek(Guzik::wyniki);
    gra.klik(wyniki.x, wyniki.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 4; }));
    const Zrzut tabela = gra.zrzut();
    for (int i = 0; i < 5; ++i) {
        const std::string rekord = std::to_string(i == 2 ? wynik : 0);
        const Porownanie wiersz =
            porownaj(tabela, {rekord, 16, sf::Text::Bold, 270.f, 100.f + 40.f * i}, kPanel);
        EXPECT_TRUE(wiersz.zgodne()) << (i + 3) << " colours, " << rekord << ": " << wiersz.opis();
    }
    gra.klik(wyniki.x, wyniki.y);
    EXPECT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 2; }))
        << "the records closed onto state " << stan(gra.zrzut());

    // Closing offers the same score once more: not better, so the file is left alone.
    const Koniec zamkniecie = gra.zamknij();
    EXPECT_EQ(zamkniecie.kod(), 0) << zamkniecie.opis();
    const auto na_koniec = stan_pliku(plik);
    ASSERT_TRUE(na_koniec);
    EXPECT_EQ(na_koniec->tresc, zapisany->tresc);
    EXPECT_EQ(na_koniec->inode, zapisany->inode) << "the file was replaced";
    EXPECT_TRUE(na_koniec->czas == zapisany->czas) << "the file was rewritten";
}

// Two games started in one folder, as a second click on the menu entry starts them: the second
// switches to three colours, each sets a record in its own row, the first is closed, then the
// second. The second read the file before the first saved, yet both records survive.
TEST(GraDwieGry, TwoGamesInOneFolderKeepEachOthersRecords) {
    OpcjeGry opcje;
    opcje.wyniki_dat = rekordy(0, 4, 0, 6, 7);
    GraWOknie pierwsza(opcje);
    const auto plik = pierwsza.katalog() / "wyniki.dat";
    const int piec = graj_do_punktow(pierwsza, 1);

    OpcjeGry w_tym_samym;
    w_tym_samym.katalog = pierwsza.katalog();
    GraWOknie druga(w_tym_samym);
    const Punkt opcje_druga = srodek(Guzik::opcje);
    druga.klik(opcje_druga.x, opcje_druga.y);
    ASSERT_TRUE(druga.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 3; }));
    druga.klik(310, 110);  // three colours
    druga.klik(opcje_druga.x, opcje_druga.y);
    ASSERT_TRUE(druga.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 1; }));
    Gracz gracz(druga, 0, 3);
    gracz.resetuj();
    const int trzy = gracz.graj_do_punktow(1);
    EXPECT_EQ(czytaj_plik(plik), rekordy(0, 4, 0, 6, 7)) << "a record saved during play";

    const Koniec koniec_pierwszej = pierwsza.zamknij();
    EXPECT_EQ(koniec_pierwszej.kod(), 0) << koniec_pierwszej.opis();
    EXPECT_EQ(czytaj_plik(plik), rekordy(0, 4, piec, 6, 7));
    const Koniec koniec_drugiej = druga.zamknij();
    EXPECT_EQ(koniec_drugiej.kod(), 0) << koniec_drugiej.opis();
    EXPECT_EQ(czytaj_plik(plik), rekordy(trzy, 4, piec, 6, 7))
        << "five colours: " << piec << ", three colours: " << trzy;

    std::vector<std::string> zostalo;
    for (const auto& wpis : std::filesystem::directory_iterator(pierwsza.katalog())) {
        zostalo.push_back(wpis.path().filename().string());
    }
    EXPECT_EQ(zostalo, std::vector<std::string>{"wyniki.dat"}) << "left behind in the folder";
}

struct Zamkniecie {
    const char* opis;
    // Read when the test runs: the line ends are the game's, known only then.
    std::string (*przed)();  // none: no file
    // Records expected after a game closed with score `w`.
    std::string (*po)(int w);
};

void PrintTo(const Zamkniecie& z, std::ostream* wyjscie) {
    *wyjscie << z.opis;
}

class GraZamkniecie : public ::testing::TestWithParam<Zamkniecie> {};

TEST_P(GraZamkniecie, ClosingMidGameOffersTheScoreAsARecord) {
    const Zamkniecie& p = GetParam();
    OpcjeGry opcje;
    if (p.przed != nullptr) {
        opcje.wyniki_dat = p.przed();
    }
    GraWOknie gra(opcje);
    const auto plik = gra.katalog() / "wyniki.dat";
    const auto na_poczatku = stan_pliku(plik);

    const int wynik = graj_do_punktow(gra, 1);
    ASSERT_EQ(stan(gra.zrzut()), 1);
    EXPECT_EQ(stan_pliku(plik).has_value(), na_poczatku.has_value())
        << "the file changed during play";

    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
    const auto po = stan_pliku(plik);
    ASSERT_TRUE(po) << "no wyniki.dat after closing";
    EXPECT_EQ(po->tresc, p.po(wynik)) << "score " << wynik;
    if (na_poczatku && po->tresc == na_poczatku->tresc) {
        EXPECT_EQ(po->inode, na_poczatku->inode) << "a record that stays was written anyway";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rekordy, GraZamkniecie,
    ::testing::Values(Zamkniecie{"no file", nullptr, [](int w) { return rekordy(0, 0, w, 0, 0); }},
                      Zamkniecie{"a lower record", [] { return rekordy(1, 2, 3, 4, 5); },
                                 [](int w) { return rekordy(1, 2, w, 4, 5); }},
                      Zamkniecie{"a higher record", [] { return rekordy(7, 8, 900, 10, 11); },
                                 [](int) { return rekordy(7, 8, 900, 10, 11); }}),
    [](const ::testing::TestParamInfo<Zamkniecie>& info) {
        std::string nazwa = info.param.opis;
        std::replace(nazwa.begin(), nazwa.end(), ' ', '_');
        return nazwa;
    });

// A tiny file system of its own for the game's working directory, where a save can be made to
// fail the way it does on a player's machine. Mounting needs root (or CAP_SYS_ADMIN).
class MalyDysk {
public:
    MalyDysk() {
        std::filesystem::create_directory(sciezka());
        if (::mount("tmpfs", sciezka().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=256k,mode=0755") == 0) {
            zamontowany_ = true;
        } else {
            blad_ = std::strerror(errno);
        }
    }
    ~MalyDysk() {
        if (zamontowany_) {
            ::umount2(sciezka().c_str(), MNT_DETACH);
        }
    }
    MalyDysk(const MalyDysk&) = delete;
    MalyDysk& operator=(const MalyDysk&) = delete;

    bool zamontowany() const { return zamontowany_; }
    const std::string& blad() const { return blad_; }
    std::filesystem::path sciezka() const { return katalog_.sciezka() / "dysk"; }

    void tylko_do_odczytu() const {
        ASSERT_EQ(::mount(nullptr, sciezka().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    // Fills every free byte, leaving room for no new data (a new empty file still fits).
    void zapelnij() const {
        const int plik = ::open((sciezka() / "zapychacz").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(plik, 0) << std::strerror(errno);
        const std::string blok(4096, 'z');
        while (::write(plik, blok.data(), blok.size()) > 0) {
        }
        while (::write(plik, blok.data(), 1) > 0) {
        }
        ::close(plik);
    }

private:
    KatalogTymczasowy katalog_{"zelvon-dysk"};
    bool zamontowany_ = false;
    std::string blad_;
};

struct Awaria {
    const char* opis;
    void (*zepsuj)(const MalyDysk& dysk);
};

void PrintTo(const Awaria& a, std::ostream* wyjscie) {
    *wyjscie << a.opis;
}

class GraAwariaZapisu : public ::testing::TestWithParam<Awaria> {};

// A new record the file system refuses: the old file stays byte for byte, nothing is left
// beside it, and the game still ends normally.
TEST_P(GraAwariaZapisu, ARefusedSaveLeavesTheRecordsWhole) {
    MalyDysk dysk;
    if (!dysk.zamontowany()) {
        GTEST_SKIP() << "a file system of its own needs root: mount: " << dysk.blad();
    }
    const std::string stare = rekordy(1, 2, 3, 4, 5);
    const auto plik = dysk.sciezka() / "wyniki.dat";
    pisz_plik(plik, stare);
    GetParam().zepsuj(dysk);
    std::vector<std::string> przed;
    for (const auto& wpis : std::filesystem::directory_iterator(dysk.sciezka())) {
        przed.push_back(wpis.path().filename().string());
    }

    OpcjeGry opcje;
    opcje.katalog = dysk.sciezka();
    GraWOknie gra(opcje);
    const int wynik = graj_do_punktow(gra, 1);
    ASSERT_GT(wynik, 3) << "not a record for five colours";
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
    EXPECT_EQ(czytaj_plik(plik), stare);
    std::vector<std::string> po;
    for (const auto& wpis : std::filesystem::directory_iterator(dysk.sciezka())) {
        po.push_back(wpis.path().filename().string());
    }
    std::sort(przed.begin(), przed.end());
    std::sort(po.begin(), po.end());
    EXPECT_EQ(po, przed) << "the temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Rekordy, GraAwariaZapisu,
    ::testing::Values(Awaria{"read_only", [](const MalyDysk& d) { d.tylko_do_odczytu(); }},
                      Awaria{"disk_full", [](const MalyDysk& d) { d.zapelnij(); }}),
    [](const ::testing::TestParamInfo<Awaria>& info) { return std::string(info.param.opis); });

// A save at game over that fails, then room again, then the window closed: the close saves
// the record the failed save could not, merged with what another game saved meanwhile. Two
// ways to refuse the save: a directory standing at the records' name, which nothing can
// replace (everywhere), and a full disk (a file system of its own, so root only).
struct Przeszkoda {
    const char* opis;
    bool dysk;  // on a MalyDysk of its own
    // Makes the next save fail, and clears the way again.
    void (*zablokuj)(const MalyDysk& dysk, const std::filesystem::path& plik);
    void (*odblokuj)(const MalyDysk& dysk, const std::filesystem::path& plik);
};

void PrintTo(const Przeszkoda& p, std::ostream* wyjscie) {
    *wyjscie << p.opis;
}

class GraPonownyZapis : public ::testing::TestWithParam<Przeszkoda> {};

TEST_P(GraPonownyZapis, ARecordWhoseSaveFailedAtGameOverIsSavedAtTheClose) {
    const Przeszkoda& p = GetParam();
    MalyDysk dysk;
    if (p.dysk && !dysk.zamontowany()) {
        GTEST_SKIP() << "a file system of its own needs root: mount: " << dysk.blad();
    }
    OpcjeGry opcje;
    opcje.wyniki_dat = rekordy(1, 2, 3, 4, 5);
    if (p.dysk) {
        opcje.katalog = dysk.sciezka();
    }
    GraWOknie gra(opcje);
    const auto plik = gra.katalog() / "wyniki.dat";
    Gracz gracz(gra, 0);
    gracz.graj_do_punktow(1);
    p.zablokuj(dysk, plik);
    const int wynik = gracz.graj_do_konca();
    ASSERT_GT(wynik, 3) << "not a record for five colours";
    ASSERT_EQ(stan(gra.zrzut()), 2);
    if (p.dysk) {
        EXPECT_EQ(czytaj_plik(plik), rekordy(1, 2, 3, 4, 5))
            << "the save at game over went through";
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(plik)) << "the save at game over went through";
    }

    p.odblokuj(dysk, plik);
    pisz_plik(plik, rekordy(1, 9, 3, 4, 5));  // another game saved meanwhile
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
    EXPECT_EQ(czytaj_plik(plik), rekordy(1, 9, wynik, 4, 5)) << "score " << wynik;
    std::vector<std::string> zostalo;
    for (const auto& wpis : std::filesystem::directory_iterator(gra.katalog())) {
        zostalo.push_back(wpis.path().filename().string());
    }
    EXPECT_EQ(zostalo, std::vector<std::string>{"wyniki.dat"}) << "left behind in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Rekordy, GraPonownyZapis,
    ::testing::Values(Przeszkoda{"directory_at_the_name", false,
                                 [](const MalyDysk&, const std::filesystem::path& plik) {
                                     std::filesystem::remove(plik);
                                     std::filesystem::create_directories(plik / "zajete");
                                 },
                                 [](const MalyDysk&, const std::filesystem::path& plik) {
                                     std::filesystem::remove_all(plik);
                                 }},
                      Przeszkoda{
                          "disk_full", true,
                          [](const MalyDysk& d, const std::filesystem::path&) { d.zapelnij(); },
                          [](const MalyDysk& d, const std::filesystem::path&) {
                              std::filesystem::remove(d.sciezka() / "zapychacz");
                          }}),
    [](const ::testing::TestParamInfo<Przeszkoda>& info) { return std::string(info.param.opis); });

// Something at the records' name that is no file to read: a FIFO, whose reader would wait for a
// writer, and a link to a device that never ends. The window comes up at once and plays, the
// close ends the game, and what stood at the name stands there still. (That a save never
// replaces such a thing, nor any file it cannot read whole, the unit tests show.)
struct NiePlik {
    const char* opis;
    void (*posadz)(const std::filesystem::path& plik);
    bool (*jest)(const std::filesystem::path& plik);
};

void PrintTo(const NiePlik& n, std::ostream* wyjscie) {
    *wyjscie << n.opis;
}

class GraNiePlik : public ::testing::TestWithParam<NiePlik> {};

TEST_P(GraNiePlik, TheGameStartsAndEndsLeavingItAsItIs) {
    ZELVON_TYLKO_LINUX("FIFOs and /dev/zero are POSIX things");
    const NiePlik& p = GetParam();
    KatalogTymczasowy katalog("zelvon-nieplik");
    const auto plik = katalog.sciezka() / "wyniki.dat";
    p.posadz(plik);
    OpcjeGry opcje;
    opcje.katalog = katalog.sciezka();
    GraWOknie gra(opcje);
    const Tura tura = ruch_gracza(gra, Zamiar::bez_linii);
    EXPECT_EQ(tura.niezgodnosc, "");
    EXPECT_NE(tura.po, tura.przed) << "the board did not take the move";
    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
    EXPECT_TRUE(p.jest(plik)) << "not what stood at the name";
    std::vector<std::string> zostalo;
    for (const auto& wpis : std::filesystem::directory_iterator(katalog.sciezka())) {
        zostalo.push_back(wpis.path().filename().string());
    }
    EXPECT_EQ(zostalo, std::vector<std::string>{"wyniki.dat"}) << "left behind in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Rekordy, GraNiePlik,
    ::testing::Values(
        NiePlik{"fifo", [](const std::filesystem::path& plik) { ::mkfifo(plik.c_str(), 0644); },
                [](const std::filesystem::path& plik) {
                    return std::filesystem::is_fifo(std::filesystem::symlink_status(plik));
                }},
        NiePlik{"link_to_dev_zero",
                [](const std::filesystem::path& plik) {
                    std::filesystem::create_symlink("/dev/zero", plik);
                },
                [](const std::filesystem::path& plik) {
                    return std::filesystem::is_symlink(plik) &&
                           std::filesystem::read_symlink(plik) == "/dev/zero";
                }}),
    [](const ::testing::TestParamInfo<NiePlik>& info) { return std::string(info.param.opis); });

}  // namespace
}  // namespace okno
