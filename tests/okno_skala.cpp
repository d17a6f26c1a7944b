// The window at the desktop's scale: on a desktop that asks for 200 % or 150 % (an X desktop's
// Xft.dpi for the Linux game, the DPI wine gives the Windows game's window), a window that many
// times 800x600, sharp at that size, with every press and move acting where it lands;
// ZELVON_SCALE=1 and 100 % keep 800x600, and a screen too small for the desktop's wish gets a
// window that fits.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "napisy.h"
#include "odczyt.h"
#include "otwieracz.h"
#include "skalowanie.h"
#include "specjalne.h"

namespace okno {
namespace {

// Room for a 1600x1200 window with a desktop's title bar and panel at 200 %.
const char kDuzyEkran[] = "2048x1536x24";

OpcjeGry na_serwerze(SerwerX& serwer, OpcjeGry opcje = {}) {
    opcje.serwer = &serwer;
    return opcje;
}

// The window's pixel at the game's point p: the one p's top-left corner falls in.
Punkt w_oknie(Punkt p, double skala) {
    return {static_cast<int>(std::floor(p.x * skala)), static_cast<int>(std::floor(p.y * skala))};
}

// The window's size, and the window manager told it can be neither smaller nor larger.
::testing::AssertionResult ma_staly_rozmiar(const GraWOknie& gra, int szerokosc, int wysokosc) {
    XSizeHints wskazowki{};
    long podane = 0;
    if (XGetWMNormalHints(gra.serwer().polaczenie(), gra.okno(), &wskazowki, &podane) == 0 ||
        !(wskazowki.flags & PMinSize) || !(wskazowki.flags & PMaxSize)) {
        return ::testing::AssertionFailure() << "no least and largest size in WM_NORMAL_HINTS";
    }
    const std::vector<int> jest = {gra.szerokosc(),      gra.wysokosc(),      wskazowki.min_width,
                                   wskazowki.min_height, wskazowki.max_width, wskazowki.max_height};
    const std::vector<int> ma_byc = {szerokosc, wysokosc, szerokosc, wysokosc, szerokosc, wysokosc};
    if (jest != ma_byc) {
        return ::testing::AssertionFailure()
               << "window " << jest[0] << "x" << jest[1] << ", least " << jest[2] << "x" << jest[3]
               << ", largest " << jest[4] << "x" << jest[5] << "; expected " << szerokosc << "x"
               << wysokosc << " for all three";
    }
    return ::testing::AssertionSuccess();
}

// The window wholly on the screen, where the game put it (waiting a bounded time for a move the
// game makes once its window is open).
::testing::AssertionResult na_ekranie(const GraWOknie& gra) {
    Display* ekran = gra.serwer().polaczenie();
    const int szerokosc = DisplayWidth(ekran, DefaultScreen(ekran));
    const int wysokosc = DisplayHeight(ekran, DefaultScreen(ekran));
    Punkt jest;
    const bool tak = czekaj_az(
        [&] {
            Window dziecko = 0;
            XTranslateCoordinates(ekran, gra.okno(), gra.serwer().korzen(), 0, 0, &jest.x, &jest.y,
                                  &dziecko);
            return jest.x >= 0 && jest.y >= 0 && jest.x + gra.szerokosc() <= szerokosc &&
                   jest.y + gra.wysokosc() <= wysokosc;
        },
        5s);
    if (tak) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the window, " << gra.szerokosc() << "x" << gra.wysokosc() << ", stands at " << jest.x
           << "," << jest.y << " on a screen of " << szerokosc << "x" << wysokosc;
}

// ---- The scaled picture against the game's own at 800x600 -----------------------------------

struct PodpisWSkali {
    Guzik guzik;
    const char* tekst;
    int dx;
};
const PodpisWSkali kPodpisyWSkali[] = {{Guzik::reset, "RESET", 12}, {Guzik::wyniki, "WYNIKI", 11},
                                       {Guzik::opcje, "OPCJE", 12}, {Guzik::latarka, "LATARKA", 3},
                                       {Guzik::pomoc, "POMOC", 10}, {Guzik::dotacja, "DOTACJA", 2}};

// Every text the window shows in `stan` (1 in play, 0 help, 3 options, 4 records, no record
// saved), in the game's 800x600 pixels, with the colour it stands on.
std::vector<std::pair<NapisGry, Kolor>> napisy(int stan) {
    std::vector<std::pair<NapisGry, Kolor>> wynik;
    for (const PodpisWSkali& p : kPodpisyWSkali) {
        wynik.push_back({{p.tekst, 14, sf::Text::Bold, 50.f + p.dx,
                          static_cast<float>(srodek(p.guzik).y - 12 + 3)},
                         kGuzik});
    }
    wynik.push_back({{"0", 24, sf::Text::Regular, 100.f, 100.f}, kGuzik});
    if (stan == 0) {
        wynik.push_back({{tekst_pomocy_8bit(), 20, sf::Text::Regular, 260.f, 50.f}, kPanel});
    }
    const char* const opcje[] = {"3 kolory", "4 kolory", "5 kolor\xF3w (domyslne)", "6 kolor\xF3w",
                                 "7 kolor\xF3w"};
    const char* const rekordy[] = {"- 3 kolory", "- 4 kolory", "- 5 kolor\xF3w", "- 6 kolor\xF3w",
                                   "- 7 kolor\xF3w"};
    if (stan == 3) {
        wynik.push_back(
            {{"Aby zagrac z nowymi ustawieniami wcisnij \"R\"", 16, sf::Text::Bold, 300.f, 70.f},
             kPanel});
        wynik.push_back({{"znaki kolor\xF3w", 16, sf::Text::Bold, 330.f, 300.f}, kPanel});
    }
    if (stan == 4) {
        wynik.push_back({{"REKORDY", 18, sf::Text::Regular, 300.f, 60.f}, kPanel});
    }
    for (int i = 0; i < 5 && (stan == 3 || stan == 4); ++i) {
        const float y = 100.f + 40.f * i;
        wynik.push_back(
            {{stan == 3 ? opcje[i] : rekordy[i], 16, sf::Text::Bold, 330.f, y}, kPanel});
        if (stan == 4) {
            wynik.push_back({{"0", 16, sf::Text::Bold, 270.f, y}, kPanel});
        }
    }
    return wynik;
}

// What of the 800x600 picture a text may touch: at 800x600, and at the scale, where its glyphs
// are laid out at their own size and a long line ends a few pixels off.
std::vector<Prostokat> pod_napisami(int stan, double skala) {
    std::vector<Prostokat> wynik;
    for (const auto& [napis, tlo] : napisy(stan)) {
        wynik.push_back(obszar(napis));
        const Prostokat duzy = obszar(w_skali(napis, skala));
        const int x0 = static_cast<int>(std::floor(duzy.x / skala));
        const int y0 = static_cast<int>(std::floor(duzy.y / skala));
        wynik.push_back({x0, y0,
                         static_cast<int>(std::ceil((duzy.x + duzy.szerokosc) / skala)) - x0,
                         static_cast<int>(std::ceil((duzy.y + duzy.wysokosc) / skala)) - y0});
    }
    return wynik;
}

// The pixels of the 800x600 picture left out of the comparison: the texts of `stan`, and the
// preview box with its rim, whose three colours are each game's own draw.
std::vector<bool> pominiete(int stan, double skala) {
    std::vector<Prostokat> obszary = pod_napisami(stan, skala);
    obszary.push_back({27, 192, 196, 66});
    std::vector<bool> wynik(800 * 600, false);
    for (const Prostokat& o : obszary) {
        for (int y = std::max(o.y, 0); y < std::min(o.y + o.wysokosc, 600); ++y) {
            for (int x = std::max(o.x, 0); x < std::min(o.x + o.szerokosc, 800); ++x) {
                wynik[static_cast<size_t>(y * 800 + x)] = true;
            }
        }
    }
    return wynik;
}

// The scaled window's picture, brought back to 800x600, against the 800x600 game's picture of
// the same state, but for the texts (compared at the window's own size instead) and the
// preview. The edge of a shape between two of the game's pixels comes back as a blend of the
// colours on either side, half of each at most (a black outline over the panel's green: 78 in
// the green channel); a shape drawn at the wrong size or place, or missing, differs by more.
constexpr int kNajwiekszaRoznica = 96;
// The rim of the options' dot, a circle 10 pixels across, is all the blending of round edges
// there is outside the texts and the preview: a few pixels of it may be more than half covered.
constexpr int kNajwiecejOdstajacych = 40;

// What each state looks like in the 800x600 game (1: the board in play; 0, 3, 4: the panel a
// side button opens), and the pixels its comparison leaves out.
struct Wzor {
    Zrzut obraz;
    std::vector<bool> pominiete;
};
using Wzory = std::map<int, Wzor>;

Zrzut pomniejszony(const GraWOknie& gra) {
    return pomniejsz(gra.zrzut(), 800, 600);
}

// The window shows `stan` as `wzory` has it, waiting a bounded time for it; tells what it showed
// last when it never does.
::testing::AssertionResult pokazuje(const GraWOknie& gra, const Wzory& wzory, int stan) {
    const Wzor& wzor = wzory.at(stan);
    Roznice ostatnie;
    const bool jest = gra.czekaj_na_obraz(
        [&](const Zrzut& z) {
            ostatnie =
                roznice(pomniejsz(z, 800, 600), wzor.obraz, wzor.pominiete, kNajwiekszaRoznica);
            return ostatnie.ile <= kNajwiecejOdstajacych;
        },
        3s);
    if (jest) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "state " << stan << " not shown: reduced, " << ostatnie.ile
           << " pixels differ from the 800x600 game's by more than a blended edge:"
           << ostatnie.pierwsze;
}

// Every text of the state drawn sharp: its glyphs rasterised at the scaled size, on the
// window's own pixels, not the 800x600 ones enlarged.
void sprawdz_napisy(const Zrzut& z, int stan, double skala) {
    std::vector<std::pair<NapisGry, Kolor>> duze;
    for (const auto& [napis, tlo] : napisy(stan)) {
        duze.push_back({w_skali(napis, skala), tlo});
    }
    const std::vector<Porownanie> porownania = porownaj(z, duze);
    for (size_t i = 0; i < duze.size(); ++i) {
        EXPECT_TRUE(porownania[i].zgodne())
            << duze[i].first.tekst.kody().toAnsiString().substr(0, 24) << ": "
            << porownania[i].opis();
    }
}

// ---- Games at the desktop's scale, and one at ZELVON_SCALE=1 beside them --------------------

struct Pulpit {
    int dpi;
    double skala;
};

// One game on a desktop at `pulpit`'s scale, held against `wzory`, the 800x600 game's pictures.
void sprawdz_w_skali(SerwerX& serwer, Wzory wzory, const Pulpit& pulpit) {
    const double f = pulpit.skala;
    Otwieracz otwieracz;
    // Wine, started on the test program's own server to register the opener, would keep its
    // desktop there, out of reach of a game on this one.
    zatrzymaj_wine();
    OpcjeGry opcje = na_serwerze(serwer, otwieracz.opcje());
    opcje.na_ekran = false;
    GraWOknie gra(opcje);
    const int szerokosc = static_cast<int>(std::lround(800 * f));
    const int wysokosc = static_cast<int>(std::lround(600 * f));
    ASSERT_TRUE(ma_staly_rozmiar(gra, szerokosc, wysokosc));
    ASSERT_TRUE(na_ekranie(gra));

    // The board in play as at 800x600, but for the cells where either game has a ball: each
    // game drew its own.
    const Zrzut start = gra.zrzut();
    wzory[1].pominiete = pominiete(1, f);
    const auto kody_wzoru = plansza(wzory[1].obraz);
    const auto kody_startu = plansza(pomniejsz(start, 800, 600));
    for (int i = 0; i < 81; ++i) {
        if (kody_wzoru[static_cast<size_t>(i)] != 0 || kody_startu[static_cast<size_t>(i)] != 0) {
            // Cell (r, c) is 50x50 game pixels from (256 + 56c, 50 + 56r); its ball lies within.
            for (int y = 50 + 56 * (i / 9); y < 100 + 56 * (i / 9); ++y) {
                for (int x = 256 + 56 * (i % 9); x < 306 + 56 * (i % 9); ++x) {
                    wzory[1].pominiete[static_cast<size_t>(y * 800 + x)] = true;
                }
            }
        }
    }
    EXPECT_TRUE(pokazuje(gra, wzory, 1));
    // Sharp: every text has its glyphs drawn at the scaled size, on the window's own pixels.
    sprawdz_napisy(start, 1, f);

    // The panels' buttons at their scaled places, each panel matching the 800x600 game's, and
    // WYNIKI pressed at the window's pixels just inside and just outside where a press reaches
    // it at 800x600: its box with its outline spans x 48 to 126, and the probe, reaching 2 game
    // pixels right of where it lands, hits it from just right of x 46 to just left of 127.
    const Punkt wyniki = srodek(Guzik::wyniki);
    const int y_wynikow = w_oknie(wyniki, f).y;
    struct Nacisniecie {
        const char* opis;
        Punkt gdzie;  // in the window's pixels
        int stan;     // what the window shows after it
    };
    const int lewy_brzeg = static_cast<int>(std::floor(46.005 * f));
    const int prawy_brzeg = static_cast<int>(std::ceil(126.995 * f));
    const Nacisniecie nacisniecia[] = {
        {"left of WYNIKI's reach", {lewy_brzeg, y_wynikow}, 1},
        {"POMOC", w_oknie(srodek(Guzik::pomoc), f), 0},
        {"OPCJE", w_oknie(srodek(Guzik::opcje), f), 3},
        {"WYNIKI's reach, left end", {lewy_brzeg + 1, y_wynikow}, 4},
        {"WYNIKI's reach, right end", {prawy_brzeg - 1, y_wynikow}, 1},
        {"right of WYNIKI's reach", {prawy_brzeg, y_wynikow}, 1},
    };
    std::set<int> sprawdzone;  // the panels whose texts were compared
    for (const Nacisniecie& n : nacisniecia) {
        SCOPED_TRACE(std::string(n.opis) + " at (" + std::to_string(n.gdzie.x) + "," +
                     std::to_string(n.gdzie.y) + ")");
        gra.klik(n.gdzie.x, n.gdzie.y);
        ASSERT_TRUE(pokazuje(gra, wzory, n.stan));
        if (n.stan != 1 && sprawdzone.insert(n.stan).second) {
            sprawdz_napisy(gra.zrzut(), n.stan, f);
        }
    }

    // The board: a ball pressed at its cell's centre is picked up, and goes to an empty
    // neighbour pressed at that cell's last pixel of the window; pressed at its new cell's first
    // pixel it is picked up again, and RESET then starts a new game.
    auto kody = plansza(pomniejszony(gra));
    const int pole = pierwsza_kula(kody);
    ASSERT_NE(pole, -1) << "no ball on the board";
    const int r = pole / 9;
    const int c = pole % 9;
    const int kolor = kody[static_cast<size_t>(pole)];
    gra.klik(w_oknie(srodek_pola(r, c), f).x, w_oknie(srodek_pola(r, c), f).y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
        return wybrana(pomniejsz(z, 800, 600), r, c);
    })) << "the ball at cell "
        << r << "," << c << " was not picked up";
    int cel = -1;
    for (const auto& [dr, dc] :
         {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
        const int rr = r + dr;
        const int cc = c + dc;
        if (cel == -1 && rr >= 0 && rr < 9 && cc >= 0 && cc < 9 &&
            kody[static_cast<size_t>(9 * rr + cc)] == 0) {
            cel = 9 * rr + cc;
        }
    }
    ASSERT_NE(cel, -1) << "no empty cell beside " << r << "," << c;
    // Cell (r, c) is 50x50 game pixels from (256 + 56c, 50 + 56r).
    const auto od = [](int komorka) {
        return Punkt{256 + 56 * (komorka % 9), 50 + 56 * (komorka / 9)};
    };
    const Punkt ostatni{static_cast<int>(std::ceil((od(cel).x + 50) * f)) - 1,
                        static_cast<int>(std::ceil((od(cel).y + 50) * f)) - 1};
    gra.klik(ostatni.x, ostatni.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
        const Zrzut maly = pomniejsz(z, 800, 600);
        return plansza(maly)[static_cast<size_t>(cel)] == kolor && !wybrana(maly, r, c);
    })) << "the ball did not go to cell "
        << cel / 9 << "," << cel % 9;
    const Punkt pierwszy{static_cast<int>(std::ceil(od(cel).x * f)),
                         static_cast<int>(std::ceil(od(cel).y * f))};
    gra.klik(pierwszy.x, pierwszy.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
        return wybrana(pomniejsz(z, 800, 600), cel / 9, cel % 9);
    })) << "the ball at cell "
        << cel / 9 << "," << cel % 9 << " was not picked up again";
    gra.klik(w_oknie(srodek(Guzik::reset), f).x, w_oknie(srodek(Guzik::reset), f).y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
        const Zrzut maly = pomniejsz(z, 800, 600);
        return ile_kul(plansza(maly)) == 3 && !wybrana(maly, cel / 9, cel % 9);
    })) << "RESET did not start a new game";

    // The flashlight: its disc follows the pointer to the window's pixel.
    const Zrzut jasny = gra.zrzut();
    gra.klik(w_oknie(srodek(Guzik::latarka), f).x, w_oknie(srodek(Guzik::latarka), f).y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut&) { return gra.ciemno(); }));
    // An odd pixel, between two game pixels at 2, and a third of one at 1.5.
    const Punkt p{w_oknie({480, 300}, f).x + 1, w_oknie({480, 300}, f).y + 1};
    gra.ruch(p.x, p.y);
    int zle = 0;
    const bool jest = gra.czekaj_na_obraz([&](const Zrzut& z) {
        zle = nie_pasuje_do_latarki(z, jasny, f, p.x, p.y);
        return zle == 0;
    });
    EXPECT_TRUE(jest) << zle << " pixels do not fit the disc for the pointer at " << p.x << ","
                      << p.y;
    const Zrzut ciemny = gra.zrzut();
    // Three game pixels off, or the disc centred on the pointer itself, does not fit.
    const int trzy = static_cast<int>(std::lround(3 * f));
    const int piec = static_cast<int>(std::lround(5 * f));
    for (const Punkt obok :
         {Punkt{p.x + trzy, p.y}, Punkt{p.x, p.y - trzy}, Punkt{p.x - piec, p.y + piec}}) {
        EXPECT_GT(nie_pasuje_do_latarki(ciemny, jasny, f, obok.x, obok.y), 0)
            << "the picture also fits a pointer at " << obok.x << "," << obok.y;
    }
    gra.klik(w_oknie(srodek(Guzik::latarka), f).x, w_oknie(srodek(Guzik::latarka), f).y);
    EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z == jasny; }))
        << "LATARKA did not take the darkness away";

    const Punkt dotacja = w_oknie(srodek(Guzik::dotacja), f);
    gra.klik(dotacja.x, dotacja.y);
    EXPECT_TRUE(otwieracz.czekaj_na(1)) << "DOTACJA started no opener";
}

TEST(Skala, OnADesktopAt200Or150PercentTheWindowIsSharpAndEveryPressAndMoveActsWhereItLands) {
    const Pulpit pulpity[] = {{192, 2.0}, {144, 1.5}};
    SerwerX serwer({kDuzyEkran, std::nullopt});
    SkalaPulpitu pulpit(serwer);
    pulpit.ustaw(pulpity[0].dpi);

    // ZELVON_SCALE=1: today's 800x600 on the same desktop, whose pictures the scaled windows
    // must match.
    Wzory wzory;
    {
        OpcjeGry opcje = na_serwerze(serwer);
        opcje.srodowisko.ustaw.push_back({"ZELVON_SCALE", "1"});
        GraWOknie gra(opcje);
        ASSERT_TRUE(ma_staly_rozmiar(gra, 800, 600));
        wzory[1].obraz = gra.zrzut();
        // Each button opens its panel over the one before.
        for (const Guzik guzik : {Guzik::pomoc, Guzik::opcje, Guzik::wyniki}) {
            const Punkt p = srodek(guzik);
            const size_t bylo = wzory.size();
            gra.klik(p.x, p.y);
            ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
                const int s = stan(z);
                return s != 1 && s != -1 && wzory.emplace(s, Wzor{z, {}}).second;
            })) << "no new panel after button "
                << static_cast<int>(guzik) << ", " << bylo << " seen";
        }
        ASSERT_EQ(wzory.size(), 4u);
    }

    // The same desktop at each scale in turn, as xrdb -merge or the display settings change it:
    // a game started then reads the new one.
    for (const Pulpit& p : pulpity) {
        SCOPED_TRACE("DPI " + std::to_string(p.dpi));
        pulpit.ustaw(p.dpi);
        for (auto& [stan, wzor] : wzory) {
            if (stan != 1) {
                wzor.pominiete = pominiete(stan, p.skala);
            }
        }
        sprawdz_w_skali(serwer, wzory, p);
        if (HasFatalFailure()) {
            return;
        }
    }
    // And at 100 %, 800x600 as ever.
    pulpit.ustaw(96);
    GraWOknie gra(na_serwerze(serwer));
    EXPECT_TRUE(ma_staly_rozmiar(gra, 800, 600));
}

TEST(Skala, OnA1280x1024ScreenAt200PercentTheWindowFits) {
    SerwerX serwer({"1280x1024x24", std::nullopt});
    SkalaPulpitu pulpit(serwer);
    pulpit.ustaw(192);
    OpcjeGry opcje = na_serwerze(serwer);
    opcje.na_ekran = false;
    GraWOknie gra(opcje);
    const double f = gra.skala();
    // Scaled still, by a quarter step, and small enough to leave a title bar and a panel of
    // 200 % (some 50 pixels each) on the screen.
    EXPECT_GT(f, 1.);
    EXPECT_EQ(f * 4, std::round(f * 4)) << f;
    EXPECT_TRUE(ma_staly_rozmiar(gra, static_cast<int>(std::lround(800 * f)),
                                 static_cast<int>(std::lround(600 * f))));
    EXPECT_LE(gra.szerokosc(), 1280);
    EXPECT_LE(gra.wysokosc() + 100, 1024);
    EXPECT_TRUE(na_ekranie(gra));
    // And it plays at that scale: WYNIKI pressed at its place opens the records.
    const Punkt wyniki = w_oknie(srodek(Guzik::wyniki), f);
    gra.klik(wyniki.x, wyniki.y);
    EXPECT_TRUE(gra.czekaj_na_obraz(
        [](const Zrzut& z) { return pomniejsz(z, 800, 600)(255, 45) == kPanel; }));
}

}  // namespace
}  // namespace okno
