// The side buttons pressed for real: what each does in every state, when RESET takes effect and
// what it clears, and how the column and the panels over the board are drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "napisy.h"
#include "odczyt.h"
#include "otwieracz.h"

namespace okno {
namespace {

constexpr Guzik kGuziki[] = {Guzik::reset,   Guzik::wyniki, Guzik::opcje,
                             Guzik::latarka, Guzik::pomoc,  Guzik::dotacja};

struct Podpis {
    const char* tekst;
    int dx;
    int dy;
};
// By Guzik: each caption is placed by its own offset from the button's corner.
constexpr Podpis kPodpisy[] = {{"RESET", 12, 3},  {"WYNIKI", 11, 3}, {"OPCJE", 12, 3},
                               {"LATARKA", 3, 3}, {"POMOC", 10, 3},  {"DOTACJA", 2, 3}};

int numer(Guzik guzik) {
    return static_cast<int>(guzik);
}
int gora(Guzik guzik) {
    return 300 + 40 * numer(guzik);
}
const char* nazwa(Guzik guzik) {
    return kPodpisy[numer(guzik)].tekst;
}

void nacisnij(GraWOknie& gra, Guzik guzik) {
    const Punkt p = srodek(guzik);
    gra.klik(p.x, p.y);
}

// stan() as it reads the picture, remembered for the panels: it tells help, records and game
// over apart by rendering their texts, a good part of a second, and those panels look the same
// each time they come back. It reads nothing outside the panel's area.
int stan_panelu(const Zrzut& z) {
    static std::map<std::vector<std::uint8_t>, int> znane;
    std::vector<std::uint8_t> obszar;
    obszar.reserve(510 * 520 * 3);
    for (int y = 40; y < 560; ++y) {
        const auto wiersz = z.rgb().begin() + (y * z.szerokosc() + 250) * 3;
        obszar.insert(obszar.end(), wiersz, wiersz + 510 * 3);
    }
    if (const auto znany = znane.find(obszar); znany != znane.end()) {
        return znany->second;
    }
    const int s = stan(z);
    if (s == 0 || s == 2 || s == 4) {
        znane.emplace(std::move(obszar), s);
    }
    return s;
}

// The state the window shows: the expected one as soon as it appears, else what is there
// after a bounded wait.
int stan_okna(const GraWOknie& gra, int oczekiwany) {
    Zrzut ostatni;
    gra.czekaj_na_obraz(
        [&](const Zrzut& z) {
            ostatni = z;
            return stan_panelu(z) == oczekiwany;
        },
        3s);
    return stan_panelu(ostatni);
}

// ---- Pixels of the column and of the panels -----------------------------------------------

// Pixels of `z` in the rectangle [x0, x1] x [y0, y1] that are not `kolor`, as a message.
std::string inne_niz(const Zrzut& z, int x0, int y0, int x1, int y1, Kolor kolor) {
    int ile = 0;
    std::ostringstream opis;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (z(x, y) != kolor && ++ile == 1) {
                opis << "first (" << x << "," << y << ") is " << z(x, y) << "; ";
            }
        }
    }
    if (ile == 0) {
        return {};
    }
    opis << ile << " pixels of [" << x0 << ".." << x1 << "]x[" << y0 << ".." << y1 << "] are not "
         << kolor;
    return opis.str();
}

// A rectangle's 2 px outline drawn outside its fill: the ring is black all round and the pixels
// just outside it are `zewnatrz`; with `wnetrze`, the fill's edge rows and columns are that.
void sprawdz_ramke(const Zrzut& z, int x, int y, int szer, int wys, Kolor zewnatrz,
                   std::optional<Kolor> wnetrze = std::nullopt) {
    const int x1 = x + szer - 1;
    const int y1 = y + wys - 1;
    for (int d = wnetrze ? 0 : 1; d <= 3; ++d) {
        const Kolor kolor = d == 0 ? *wnetrze : d == 3 ? zewnatrz : kCzarny;
        EXPECT_EQ(inne_niz(z, x - d, y - d, x1 + d, y - d, kolor), "");
        EXPECT_EQ(inne_niz(z, x - d, y1 + d, x1 + d, y1 + d, kolor), "");
        EXPECT_EQ(inne_niz(z, x - d, y - d, x - d, y1 + d, kolor), "");
        EXPECT_EQ(inne_niz(z, x1 + d, y - d, x1 + d, y1 + d, kolor), "");
    }
}

NapisGry podpis(Guzik guzik) {
    const Podpis& p = kPodpisy[numer(guzik)];
    return {p.tekst, 14, sf::Text::Bold, static_cast<float>(50 + p.dx),
            static_cast<float>(gora(guzik) + p.dy)};
}

// Pixels inside a button's box that differ from `wzor`, the caption drawn on the button colour,
// moved `przesuniecie` px to the right.
int rozne_w_guziku(const Zrzut& z, const Zrzut& wzor, Guzik guzik, int przesuniecie = 0) {
    int rozne = 0;
    for (int y = gora(guzik); y < gora(guzik) + 25; ++y) {
        for (int x = 50; x < 125; ++x) {
            rozne += z(x, y) != wzor(x - przesuniecie, y) ? 1 : 0;
        }
    }
    return rozne;
}

// Whatever covers the board, the column looks the same: background round everything, the side
// panel and each button with its black outline, each caption as the game's font draws it.
void sprawdz_kolumne(const Zrzut& z, const std::array<Zrzut, 6>& podpisy) {
    // Bands no drawable reaches: left of the side panel, between it and the board's panels,
    // right of those, and above and below the side panel.
    EXPECT_EQ(inne_niz(z, 0, 0, 7, 599, kTlo), "");
    EXPECT_EQ(inne_niz(z, 242, 0, 247, 599, kTlo), "");
    EXPECT_EQ(inne_niz(z, 762, 0, 799, 599, kTlo), "");
    EXPECT_EQ(inne_niz(z, 0, 0, 799, 22, kTlo), "");
    EXPECT_EQ(inne_niz(z, 0, 577, 799, 599, kTlo), "");
    {
        SCOPED_TRACE("side panel");
        sprawdz_ramke(z, 10, 25, 230, 550, kTlo, kPanel);
    }
    for (Guzik g : kGuziki) {
        SCOPED_TRACE(nazwa(g));
        // Its whole inside, edges too, is compared with the caption below.
        sprawdz_ramke(z, 50, gora(g), 75, 25, kPanel);
        EXPECT_EQ(rozne_w_guziku(z, podpisy[numer(g)], g), 0) << "box or caption";
    }
}

// A panel over the board: its outline round the whole board, and not a pixel of a cell, a cell
// outline or a ball left showing.
void sprawdz_panel(const Zrzut& z) {
    sprawdz_ramke(z, 250, 40, 510, 520, kTlo, kPanel);
    int widoczne = 0;
    for (int y = 40; y < 560; ++y) {
        for (int x = 250; x < 760; ++x) {
            widoczne += kod_koloru(z(x, y)) != -1 || z(x, y) == kObwodka ? 1 : 0;
        }
    }
    EXPECT_EQ(widoczne, 0) << "pixels of the board show through the panel";
}

// The column's part of the picture: everything left of the board's panels.
bool ta_sama_kolumna(const Zrzut& a, const Zrzut& b) {
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 248; ++x) {
            if (a(x, y) != b(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// ---- What each press does ------------------------------------------------------------------

// The state after a hit, by the state before it (0 help, 1 playing, 2 game over, 3 options,
// 4 records) and the button, in Guzik order.
constexpr int kPo[5][6] = {
    //  RESET WYNIKI OPCJE LATARKA POMOC DOTACJA
    {1, 4, 3, 0, 1, 0},  // help
    {1, 4, 3, 1, 0, 1},  // playing
    {1, 4, 3, 2, 0, 2},  // game over
    {1, 4, 1, 3, 0, 3},  // options
    {1, 1, 3, 4, 0, 4},  // records
};

// The button that closes each panel over a game in play, by state; playing and game over
// have none, and RESET only holds their places.
constexpr Guzik kZamyka[5] = {Guzik::pomoc, Guzik::reset, Guzik::reset, Guzik::opcje,
                              Guzik::wyniki};

std::array<Zrzut, 6> narysuj_podpisy() {
    std::array<Zrzut, 6> podpisy;
    for (Guzik g : kGuziki) {
        podpisy[numer(g)] = narysuj(podpis(g), kGuzik);
    }
    return podpisy;
}

// One cell of the table: presses `guzik` and returns the state the window then shows. LATARKA
// is pressed twice, since its darkness hides the state; the first press must bring it.
int sprawdz_nacisniecie(GraWOknie& gra, const Otwieracz& otwieracz, int przed, Guzik guzik) {
    const int oczekiwany = kPo[przed][numer(guzik)];
    const int wywolania = otwieracz.ile();
    nacisnij(gra, guzik);
    if (guzik == Guzik::latarka) {
        EXPECT_TRUE(czekaj_az([&] { return gra.ciemno(); }, 5s)) << "no darkness";
        nacisnij(gra, guzik);
        EXPECT_TRUE(czekaj_az([&] { return !gra.ciemno(); }, 5s)) << "the darkness stayed";
    }
    if (guzik == Guzik::dotacja) {
        EXPECT_TRUE(otwieracz.czekaj_na(wywolania + 1)) << "the opener was not started";
    }
    return stan_okna(gra, oczekiwany);
}

// The button that leads from `stan` towards the nearest state with a button still to try,
// by the table; none when every cell reachable has been tried.
std::optional<Guzik> nastepny(int stan, const std::array<std::array<bool, 6>, 5>& sprawdzone) {
    std::array<std::optional<Guzik>, 5> pierwszy{};  // the first press on the way to a state
    std::array<bool, 5> odwiedzony{};
    std::deque<int> kolejka{stan};
    odwiedzony[stan] = true;
    while (!kolejka.empty()) {
        const int s = kolejka.front();
        kolejka.pop_front();
        for (Guzik g : kGuziki) {
            if (!sprawdzone[s][numer(g)]) {
                return s == stan ? g : pierwszy[s];
            }
        }
        for (Guzik g : kGuziki) {
            const int t = kPo[s][numer(g)];
            if (!odwiedzony[t]) {
                odwiedzony[t] = true;
                pierwszy[t] = s == stan ? g : pierwszy[s];
                kolejka.push_back(t);
            }
        }
    }
    return std::nullopt;
}

// Plays to game over with the player's moves, but without its checks of every turn, which
// read the window several times a move: here the turn is not what is tested.
void zapelnij(GraWOknie& gra) {
    std::mt19937 los(7);
    for (int ruchy = 0; ruchy < 60; ++ruchy) {
        const Zrzut z = gra.zrzut();
        const int s = stan_panelu(z);
        if (s == 2) {
            return;
        }
        ASSERT_EQ(s, 1);
        const auto ruch = wybierz_ruch(plansza(z), 5, Zamiar::koniec, los);
        ASSERT_TRUE(ruch) << "no move on a board that is not full";
        for (int pole : {ruch->z, ruch->na}) {
            const Punkt p = srodek_pola(pole / 9, pole % 9);
            gra.klik(p.x, p.y);
        }
    }
    FAIL() << "no game over in 60 moves";
}

TEST(Przyciski, EveryButtonInEveryState) {
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());
    ASSERT_EQ(stan(gra.zrzut()), 1);

    // One walk through the table in one game: each press starts from where the previous one
    // left the game, so every state is reached by clicks, and every cell is tried at least once.
    std::array<std::array<bool, 6>, 5> sprawdzone{};
    sprawdzone[2].fill(true);  // game over is reached by a whole game, below
    int biezacy = 1;
    int dotacje = 0;
    for (int naciski = 0;; ++naciski) {
        ASSERT_LT(naciski, 60) << "the walk through the table does not end";
        const std::optional<Guzik> guzik = nastepny(biezacy, sprawdzone);
        if (!guzik) {
            break;
        }
        SCOPED_TRACE(std::string(nazwa(*guzik)) + " in state " + std::to_string(biezacy));
        const bool w_grze = biezacy == 1 && *guzik != Guzik::reset;
        const auto plansza_przed = w_grze ? plansza(gra.zrzut()) : std::array<int, 81>{};
        const int po = sprawdz_nacisniecie(gra, otwieracz, biezacy, *guzik);
        EXPECT_EQ(po, kPo[biezacy][numer(*guzik)]);
        if (w_grze && po == 1) {
            // The turn ran with the pointer on the button, off the board.
            EXPECT_EQ(plansza(gra.zrzut()), plansza_przed) << "the press changed the board";
        }
        dotacje += *guzik == Guzik::dotacja ? 1 : 0;
        sprawdzone[biezacy][numer(*guzik)] = true;
        ASSERT_TRUE(po == 0 || po == 1 || po == 3 || po == 4) << "state " << po;
        biezacy = po;
    }
    EXPECT_EQ(otwieracz.ile(), dotacje) << "the opener ran for a press not on DOTACJA";

    // Game over takes a game played to a full board. Then each button once, RESET last: it is
    // the only way out for good.
    if (biezacy == 0 || biezacy == 3 || biezacy == 4) {
        nacisnij(gra, kZamyka[biezacy]);
        ASSERT_EQ(stan_okna(gra, 1), 1);
    }
    ASSERT_NO_FATAL_FAILURE(zapelnij(gra));
    const Zrzut koniec = gra.zrzut();
    ASSERT_EQ(stan_panelu(koniec), 2);
    {
        SCOPED_TRACE("the game-over panel");
        sprawdz_panel(koniec);
        sprawdz_kolumne(koniec, narysuj_podpisy());
    }
    for (Guzik guzik : {Guzik::latarka, Guzik::dotacja, Guzik::wyniki, Guzik::opcje, Guzik::pomoc,
                        Guzik::reset}) {
        SCOPED_TRACE(std::string(nazwa(guzik)) + " in state 2");
        const int po = sprawdz_nacisniecie(gra, otwieracz, 2, guzik);
        EXPECT_EQ(po, kPo[2][numer(guzik)]);
        if (po == 0 || po == 3 || po == 4) {
            // The same button again puts the game in play, and the turn of that very press
            // finds the board full: the banner is back before any other event, the release
            // included, reaches the game.
            gra.wcisnij(Przycisk::lewy);
            gra.czekaj_na_klatki();
            const Zrzut z = gra.zrzut();
            gra.pusc(Przycisk::lewy);
            EXPECT_EQ(stan_panelu(z), 2) << "the second press left state " << stan_panelu(z);
            EXPECT_TRUE(z == koniec) << koniec.opis_roznic(z);
        }
    }
    EXPECT_EQ(ile_kul(plansza(gra.zrzut())), 3) << "RESET after game over brought no new game";
}

// ---- RESET ----------------------------------------------------------------------------------

// What reaches the game next after the press on RESET: the release, or a move of the mouse
// with the button still held. Either one is the next event, and the new game comes with it.
enum class Nastepne { puszczenie, ruch };

void PrintTo(Nastepne nastepne, std::ostream* wyjscie) {
    *wyjscie << (nastepne == Nastepne::ruch ? "a move" : "the release");
}

class ResetPrzy : public ::testing::TestWithParam<Nastepne> {};

TEST_P(ResetPrzy, TheNextEventTakesEffectAndLeavesNoSelection) {
    GraWOknie gra;
    const auto kody = plansza(gra.zrzut());
    const int pole = pierwsza_kula(kody);
    ASSERT_NE(pole, -1);
    const Punkt s = srodek_pola(pole / 9, pole % 9);
    gra.klik(s.x, s.y);
    ASSERT_TRUE(wybrana(gra.zrzut(), pole / 9, pole % 9));
    const Zrzut przed = gra.zrzut();

    // The press alone: frames drawn after it show the old game, selection and all, and keep
    // showing it while nothing else happens. Windows follows a press with messages of its own
    // (wine: a mouse move), one of which is then that next event, so there only the new game's
    // coming by the event the test sends next is checked.
    const Punkt reset = srodek(Guzik::reset);
    gra.ruch(reset.x, reset.y);
    gra.wcisnij(Przycisk::lewy);
    if (!polecenie_gry().windows()) {
        gra.czekaj_na_klatki(5);
        const bool zmiana = gra.czekaj_na_obraz([&](const Zrzut& z) { return z != przed; }, 500ms);
        EXPECT_FALSE(zmiana) << "the press alone changed the picture: "
                             << przed.opis_roznic(gra.zrzut());
    }

    const auto nowa = [](const Zrzut& z) {
        for (int i = 0; i < 81; ++i) {
            if (wybrana(z, i / 9, i % 9)) {
                return false;
            }
        }
        return stan(z) == 1 && ile_kul(plansza(z)) == 3;
    };
    if (GetParam() == Nastepne::ruch) {
        // Still on the button and still held: the new game comes before the release.
        gra.ruch(reset.x + 10, reset.y + 2);
        const bool przed_puszczeniem = gra.czekaj_na_obraz(nowa);
        gra.pusc(Przycisk::lewy);
        ASSERT_TRUE(przed_puszczeniem) << "no new game after the move with the button held";
    } else {
        gra.pusc(Przycisk::lewy);
        ASSERT_TRUE(gra.czekaj_na_obraz(nowa)) << "no new game after the release";
    }
    gra.czekaj_na_klatki();
    const Zrzut po = gra.zrzut();
    ASSERT_TRUE(nowa(po));
    ASSERT_NE(po, przed);
    const auto nowe_kody = plansza(po);
    for (int kod : nowe_kody) {
        EXPECT_TRUE(kod >= 0 && kod <= 5) << kod;
    }
    const Porownanie zero = porownaj(po, {"0", 24, sf::Text::Regular, 100.f, 100.f}, kGuzik);
    EXPECT_TRUE(zero.zgodne()) << zero.opis();

    // A selection carried over would make a click on an empty cell move a ball that is not
    // there and bring three new ones; the cell the old ball left is the likeliest to tempt it.
    int cel = pole;
    if (nowe_kody[static_cast<size_t>(cel)] != 0) {
        cel =
            static_cast<int>(std::find(nowe_kody.begin(), nowe_kody.end(), 0) - nowe_kody.begin());
    }
    const Punkt puste = srodek_pola(cel / 9, cel % 9);
    gra.klik(puste.x, puste.y);
    gra.czekaj_na_klatki();
    const Zrzut po_kliku = gra.zrzut();
    EXPECT_EQ(plansza(po_kliku), nowe_kody) << "a click on an empty cell changed the board";
    EXPECT_EQ(stan(po_kliku), 1);
}

INSTANTIATE_TEST_SUITE_P(Przyciski, ResetPrzy,
                         ::testing::Values(Nastepne::puszczenie, Nastepne::ruch),
                         [](const ::testing::TestParamInfo<Nastepne>& info) {
                             return info.param == Nastepne::ruch ? "ruch" : "puszczenie";
                         });

TEST(Przyciski, ResetDropsTheScoreAndLeavesTheRecordsAlone) {
    const std::string rekordy = "0\n0\n0\n0\n0\n";
    OpcjeGry opcje;
    opcje.wyniki_dat = rekordy;
    GraWOknie gra(opcje);
    const auto plik = gra.katalog() / "wyniki.dat";
    struct stat przed {};
    ASSERT_EQ(::stat(plik.c_str(), &przed), 0);
    // Nothing but a changed or replaced file passes for an untouched one.
    const auto nietkniety = [&] {
        struct stat teraz {};
        return ::stat(plik.c_str(), &teraz) == 0 && teraz.st_ino == przed.st_ino &&
               teraz.st_mtim.tv_sec == przed.st_mtim.tv_sec &&
               teraz.st_mtim.tv_nsec == przed.st_mtim.tv_nsec && czytaj_plik(plik) == rekordy;
    };

    Gracz gracz(gra, 0);
    const int wynik = gracz.graj_do_punktow(1);
    ASSERT_GT(wynik, 0);
    ASSERT_TRUE(pokazuje_wynik(gra.zrzut(), wynik));

    nacisnij(gra, Guzik::reset);
    EXPECT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) {
        return stan(z) == 1 && ile_kul(plansza(z)) == 3 && pokazuje_wynik(z, 0);
    })) << "no new game with score 0";
    EXPECT_TRUE(nietkniety()) << "RESET wrote the records: " << czytaj_plik(plik);
    // Nor did the records the game keeps in memory take the score.
    nacisnij(gra, Guzik::wyniki);
    ASSERT_EQ(stan_okna(gra, 4), 4);
    const Porownanie piec_kolorow =
        porownaj(gra.zrzut(), {"0", 16, sf::Text::Bold, 270.f, 180.f}, kPanel);
    EXPECT_TRUE(piec_kolorow.zgodne()) << piec_kolorow.opis();
    nacisnij(gra, Guzik::wyniki);

    const Koniec koniec = gra.zamknij();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis();
    EXPECT_TRUE(nietkniety()) << "closing wrote the records: " << czytaj_plik(plik);
}

// ---- The number of colours ----------------------------------------------------------------

// The dot of the options panel: in which of the five boxes it is, -1 for none or more.
int kropka(const Zrzut& z) {
    int gdzie = -1;
    for (int i = 0; i < 5; ++i) {
        if (z(310, 110 + 40 * i) == kCzarny) {
            if (gdzie != -1) {
                return -1;
            }
            gdzie = i;
        }
    }
    return gdzie;
}

// Balls in the two colours a game of seven has and one of five has not, on the board or in
// the preview.
int szosty_i_siodmy(const Zrzut& z) {
    int ile = 0;
    for (int kod : plansza(z)) {
        ile += kod >= 6 ? 1 : 0;
    }
    for (int kod : podglad(z)) {
        ile += kod >= 6 ? 1 : 0;
    }
    return ile;
}

TEST(Przyciski, SevenColoursComeOnlyWithTheNextReset) {
    GraWOknie gra;
    nacisnij(gra, Guzik::opcje);
    ASSERT_EQ(stan_okna(gra, 3), 3);
    EXPECT_EQ(kropka(gra.zrzut()), 2) << "five colours are not the default";
    gra.klik(310, 270);  // the fifth box: seven colours
    EXPECT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return kropka(z) == 4; }));
    nacisnij(gra, Guzik::opcje);
    ASSERT_EQ(stan_okna(gra, 1), 1);
    const auto kropka_po_otwarciu = [&] {
        nacisnij(gra, Guzik::opcje);
        EXPECT_EQ(stan_okna(gra, 3), 3);
        const int gdzie = kropka(gra.zrzut());
        nacisnij(gra, Guzik::opcje);
        EXPECT_EQ(stan_okna(gra, 1), 1);
        return gdzie;
    };
    EXPECT_EQ(kropka_po_otwarciu(), 4) << "the panel forgot the choice";

    // The game under way keeps its five colours. Each move here draws three new ones; were
    // seven in use, the chance that 8 moves draw neither of the other two is (5/7)^24, about
    // 3 in 10000.
    Gracz gracz(gra, 0);
    EXPECT_EQ(szosty_i_siodmy(gra.zrzut()), 0);
    for (int i = 0; i < 8; ++i) {
        const Tura tura = gracz.ruch(Zamiar::koniec);
        ASSERT_EQ(tura.niezgodnosc, "");
        ASSERT_EQ(tura.stan, 1);
        EXPECT_EQ(szosty_i_siodmy(tura.zrzut), 0) << "after move " << i + 1;
    }

    gracz.resetuj();
    // Now seven. Without lines each move shows three new colours, so 20 moves show at least
    // 66 balls, and the chance that none is white or magenta is (5/7)^66, below 1 in 10^9;
    // the board (at most 63 balls by then) cannot fill up first.
    Gracz w_nowej(gra, 0, 7);
    int ruchy = 0;
    while (szosty_i_siodmy(gra.zrzut()) == 0) {
        ASSERT_LT(ruchy, 20) << "no white or magenta ball in 20 moves of the new game";
        const Tura tura = w_nowej.ruch(Zamiar::koniec);
        ASSERT_EQ(tura.niezgodnosc, "");
        ASSERT_EQ(tura.stan, 1);
        ++ruchy;
    }
    EXPECT_EQ(kropka_po_otwarciu(), 4) << "the choice was lost with RESET";
}

// ---- The column, the panels and presses between the buttons -------------------------------

// Presses next to the buttons, each out of reach of any box's 3 px margin: the first and the
// last rows of each gap between two buttons, and the rows just above the first and just below
// the last. Over a panel only one row per gap, first and last by turns.
std::vector<Punkt> obok_guzikow(bool wszystkie) {
    std::vector<Punkt> punkty;
    if (wszystkie) {
        punkty = {{87, 296}, {87, 527}};
    }
    for (int i = 0; i < 5; ++i) {
        const int koniec_guzika = 300 + 40 * i + 26;
        if (wszystkie || i % 2 == 0) {
            punkty.push_back({87, koniec_guzika + 1});
        }
        if (wszystkie || i % 2 == 1) {
            punkty.push_back({87, koniec_guzika + 10});
        }
    }
    return punkty;
}

TEST(Przyciski, ColumnPanelsAndPressesBetweenButtons) {
    Otwieracz otwieracz;
    GraWOknie gra(otwieracz.opcje());
    const std::array<Zrzut, 6> podpisy = narysuj_podpisy();

    const Zrzut w_grze = gra.zrzut();
    ASSERT_EQ(stan_panelu(w_grze), 1);
    sprawdz_kolumne(w_grze, podpisy);
    // The comparison pins each caption to its offset: one pixel to either side fails it.
    for (Guzik g : kGuziki) {
        for (int przesuniecie : {-1, 1}) {
            EXPECT_GT(rozne_w_guziku(w_grze, podpisy[numer(g)], g, przesuniecie), 0) << nazwa(g);
        }
    }

    const auto obok = [&](int w_stanie) {
        SCOPED_TRACE("presses between the buttons in state " + std::to_string(w_stanie));
        const Zrzut przed = gra.zrzut();
        for (const Punkt& p : obok_guzikow(w_stanie == 1)) {
            gra.klik(p.x, p.y);
        }
        // The barrier's own presses would also carry out a RESET that one of them asked for.
        gra.bariera();
        const Zrzut po = gra.zrzut();
        EXPECT_EQ(stan_panelu(po), w_stanie);
        EXPECT_TRUE(po == przed) << przed.opis_roznic(po);
    };
    obok(1);

    for (Guzik g : {Guzik::pomoc, Guzik::opcje, Guzik::wyniki}) {
        const int panel = kPo[1][numer(g)];
        SCOPED_TRACE("state " + std::to_string(panel));
        nacisnij(gra, g);
        ASSERT_EQ(stan_okna(gra, panel), panel);
        const Zrzut z = gra.zrzut();
        sprawdz_kolumne(z, podpisy);
        sprawdz_panel(z);
        EXPECT_TRUE(ta_sama_kolumna(z, w_grze)) << "the panel changed the column";
        obok(panel);
        nacisnij(gra, g);
        ASSERT_EQ(stan_okna(gra, 1), 1);
    }
    EXPECT_EQ(otwieracz.ile(), 0) << "a press next to DOTACJA started the opener";
}

}  // namespace
}  // namespace okno
