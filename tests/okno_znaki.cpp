// The colour marks in the window: seven shapes told apart in every colour vision, switched on
// by the options panel's sixth box, the command line or ZELVON_ZNAKI, and following the balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "napisy.h"
#include "odczyt.h"
#include "skalowanie.h"
#include "zrzut.h"

namespace okno {
namespace {

// ---- Colour vision ---------------------------------------------------------------------------

using Macierz = std::array<std::array<double, 3>, 3>;

struct Widzenie {
    const char* nazwa;
    Macierz macierz;  // in linear RGB
};

// Normal vision and the three dichromacies at full severity, as Machado, Oliveira and Fernandes
// (2009) simulate them.
const Widzenie kWidzenia[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double liniowo(std::uint8_t kanal) {
    const double c = kanal / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t do_srgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255));
}

Kolor symuluj(Kolor kolor, const Macierz& m) {
    const double k[3] = {liniowo(kolor.r), liniowo(kolor.g), liniowo(kolor.b)};
    std::uint8_t wynik[3];
    for (int i = 0; i < 3; ++i) {
        wynik[i] = do_srgb(m[i][0] * k[0] + m[i][1] * k[1] + m[i][2] * k[2]);
    }
    return {wynik[0], wynik[1], wynik[2]};
}

// A picture holds few colours (the balls, the marks, their edges), so each is simulated once: at
// two powers a channel, converting every pixel took a tenth of the window tests' own time.
Zrzut symuluj(const Zrzut& zrzut, const Macierz& m) {
    Zrzut wynik(zrzut.szerokosc(), zrzut.wysokosc());
    std::unordered_map<std::uint32_t, Kolor> widziane;
    for (int y = 0; y < zrzut.wysokosc(); ++y) {
        for (int x = 0; x < zrzut.szerokosc(); ++x) {
            const Kolor k = zrzut(x, y);
            const std::uint32_t klucz =
                (std::uint32_t{k.r} << 16) | (std::uint32_t{k.g} << 8) | k.b;
            auto it = widziane.find(klucz);
            if (it == widziane.end()) {
                it = widziane.emplace(klucz, symuluj(k, m)).first;
            }
            wynik.ustaw(x, y, it->second);
        }
    }
    return wynik;
}

// The luminance contrast of two colours, 1 to 21.
double kontrast(Kolor a, Kolor b) {
    const auto jasnosc = [](Kolor k) {
        return 0.2126 * liniowo(k.r) + 0.7152 * liniowo(k.g) + 0.0722 * liniowo(k.b) + 0.05;
    };
    const double ja = jasnosc(a);
    const double jb = jasnosc(b);
    return std::max(ja, jb) / std::min(ja, jb);
}

// ---- A ball's mark from the pixels -------------------------------------------------------------

// A ball's mark: the pixels inside the ball, off its rim, that are not the ball's colour, as
// offsets from the corner its centre lies on (`srodek`, the pixel right of and below it).
struct Znak {
    std::set<std::pair<int, int>> piksele;
    Kolor tlo;    // the ball's colour, read outside the mark
    Kolor kolor;  // the mark's, when it has one colour
    bool jednolity = true;
};

// The ball's colour is read at `tlo`, outside the mark.
Znak znak(const Zrzut& z, Punkt srodek, int promien, Punkt tlo) {
    Znak wynik;
    wynik.tlo = z(tlo.x, tlo.y);
    bool pierwszy = true;
    for (int dy = -promien; dy < promien; ++dy) {
        for (int dx = -promien; dx < promien; ++dx) {
            if ((dx + 0.5) * (dx + 0.5) + (dy + 0.5) * (dy + 0.5) > promien * promien) {
                continue;
            }
            const Kolor k = z(srodek.x + dx, srodek.y + dy);
            if (k == wynik.tlo) {
                continue;
            }
            wynik.piksele.insert({dx, dy});
            if (pierwszy) {
                wynik.kolor = k;
                pierwszy = false;
            }
            wynik.jednolity = wynik.jednolity && k == wynik.kolor;
        }
    }
    return wynik;
}

Znak znak(const Zrzut& z, Punkt srodek, int promien) {
    return znak(z, srodek, promien, punkt_koloru(srodek));
}

// A ball on the board, unselected (radius 21, 17 px of it inside its rim's reach) or selected
// (radius 18 a pixel up and left), and one of the preview's.
Znak znak_pola(const Zrzut& z, int pole) {
    return znak(z, srodek_pola(pole / 9, pole % 9), 17);
}
Znak znak_wybranej(const Zrzut& z, int pole) {
    const Punkt s = srodek_pola(pole / 9, pole % 9);
    return znak(z, {s.x - 1, s.y - 1}, 14);
}
Znak znak_podgladu(const Zrzut& z, int i) {
    return znak(z, {65 + 60 * i, 225}, 17);
}

// The share of the two marks' pixels that only one of them has.
double roznica_ksztaltu(const Znak& a, const Znak& b) {
    int wspolne = 0;
    for (const auto& p : a.piksele) {
        wspolne += b.piksele.count(p) != 0 ? 1 : 0;
    }
    const int suma = static_cast<int>(a.piksele.size() + b.piksele.size()) - wspolne;
    return suma == 0 ? 0.0 : 1.0 - static_cast<double>(wspolne) / suma;
}

// How far the middle of the mark's bounding box stands from the ball's centre, in each axis.
double przesuniecie(const Znak& z) {
    int x0 = 99, x1 = -99, y0 = 99, y1 = -99;
    for (const auto& [x, y] : z.piksele) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return std::max(std::abs((x0 + x1 + 1) / 2.0), std::abs((y0 + y1 + 1) / 2.0));
}

std::string opis(const Znak& z) {
    std::ostringstream tekst;
    tekst << z.piksele.size() << " mark pixels of " << z.kolor << " on " << z.tlo;
    return tekst.str();
}

// ---- Driving the game --------------------------------------------------------------------------

OpcjeGry ze_znakami() {
    OpcjeGry opcje;
    opcje.argumenty = {"--znaki"};
    return opcje;
}

void kliknij(GraWOknie& gra, Punkt p) {
    gra.klik(p.x, p.y);
}

// Opens or closes the options panel and waits until it shows as asked.
::testing::AssertionResult opcje(GraWOknie& gra, bool otwarte) {
    kliknij(gra, srodek(Guzik::opcje));
    if (gra.czekaj_na_obraz([&](const Zrzut& z) { return (stan(z) == 3) == otwarte; })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the options panel did not " << (otwarte ? "open" : "close");
}

constexpr Kolor kBialy{255, 255, 255};
constexpr Punkt kSzostaKratka{310, 310};

// Seven colours chosen in the options, for the game RESET starts next.
::testing::AssertionResult siedem_kolorow(GraWOknie& gra) {
    if (const auto otwarte = opcje(gra, true); !otwarte) {
        return otwarte;
    }
    kliknij(gra, {310, 270});
    return opcje(gra, false);
}

bool zaznaczona_szosta(const Zrzut& z) {
    return z(kSzostaKratka.x, kSzostaKratka.y) == kCzarny;
}

TEST(Znaki, SevenMarksDifferInShapeAndStandOutThreeToOneInEveryColourVision) {
    GraWOknie gra(ze_znakami());
    ASSERT_TRUE(siedem_kolorow(gra));
    Gracz gracz(gra, 0, 7);
    gracz.resetuj();

    // Play until each of the seven colours has been seen on an unselected ball.
    std::array<std::optional<std::pair<Zrzut, Punkt>>, 7> gdzie;
    Zrzut z = gra.zrzut();
    for (int tura = 0; tura < 40; ++tura) {
        const Kody kody = plansza(z);
        for (int pole = 0; pole < 81; ++pole) {
            const int kod = kody[static_cast<size_t>(pole)];
            if (kod >= 1 && !gdzie[static_cast<size_t>(kod - 1)] &&
                !wybrana(z, pole / 9, pole % 9)) {
                gdzie[static_cast<size_t>(kod - 1)] = {{z, srodek_pola(pole / 9, pole % 9)}};
            }
        }
        if (std::all_of(gdzie.begin(), gdzie.end(), [](const auto& g) { return g.has_value(); })) {
            break;
        }
        const Tura t = gracz.ruch();
        ASSERT_TRUE(t.niezgodnosc.empty()) << t.niezgodnosc;
        if (t.stan != 1) {
            gracz.resetuj();
        }
        z = gra.zrzut();
    }
    for (int kod = 1; kod <= 7; ++kod) {
        ASSERT_TRUE(gdzie[static_cast<size_t>(kod - 1)]) << "no ball of colour " << kod << " seen";
    }

    for (const Widzenie& widzenie : kWidzenia) {
        SCOPED_TRACE(widzenie.nazwa);
        std::vector<Znak> znaki;
        for (int kod = 1; kod <= 7; ++kod) {
            SCOPED_TRACE("colour " + std::to_string(kod));
            const auto& [zrzut, srodek] = *gdzie[static_cast<size_t>(kod - 1)];
            const Zrzut widziany = symuluj(zrzut, widzenie.macierz);
            znaki.push_back(znak(widziany, srodek, 17));
            const Znak& zn = znaki.back();
            if (&widzenie == &kWidzenia[0]) {
                EXPECT_EQ(zn.tlo, kKolory[static_cast<size_t>(kod - 1)]);
                EXPECT_TRUE(zn.kolor == kCzarny || zn.kolor == kBialy) << opis(zn);
                EXPECT_LE(przesuniecie(zn), 1.0) << "the mark is off the ball's centre";
            }
            // Big enough to see, drawn in one colour, and standing out from the ball.
            EXPECT_GE(zn.piksele.size(), 60u) << opis(zn);
            EXPECT_TRUE(zn.jednolity) << opis(zn);
            EXPECT_GE(kontrast(zn.kolor, zn.tlo), 3.0) << opis(zn);
        }
        for (int a = 0; a < 7; ++a) {
            for (int b = a + 1; b < 7; ++b) {
                EXPECT_GE(
                    roznica_ksztaltu(znaki[static_cast<size_t>(a)], znaki[static_cast<size_t>(b)]),
                    0.4)
                    << "the marks of colours " << a + 1 << " and " << b + 1 << " are alike";
            }
        }
    }
}

TEST(Znaki, TheSixthOptionsBoxSwitchesTheMarksAtOnceAndLeavesTheRestInPlace) {
    GraWOknie gra;
    const Zrzut w_grze = gra.zrzut();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(znak_podgladu(w_grze, i).piksele.empty()) << "a mark with marks off";
    }
    ASSERT_TRUE(opcje(gra, true));
    const Zrzut bez = gra.zrzut();
    // Below the five, a box of their kind with its label, empty while the marks are off; the
    // five, their dot and the hint where they were.
    EXPECT_EQ(stan(bez), 3);
    EXPECT_EQ(bez(297, 310), kCzarny);
    EXPECT_EQ(bez(kSzostaKratka.x, kSzostaKratka.y), kPanel);
    const NapisGry etykieta{"znaki kolor\xF3w", 16, sf::Text::Bold, 330.f, 300.f};
    const Porownanie napis = porownaj(bez, etykieta, kPanel);
    EXPECT_TRUE(napis.zgodne()) << napis.opis();
    const NapisGry podpowiedz{"Aby zagrac z nowymi ustawieniami wcisnij \"R\"", 16, sf::Text::Bold,
                              300.f, 70.f};
    EXPECT_TRUE(porownaj(bez, podpowiedz, kPanel).zgodne());
    EXPECT_EQ(bez(310, 190), kCzarny) << "the dot is not in the third box";

    // On at once, its box marked, in the preview beside the panel; nothing else changes.
    kliknij(gra, kSzostaKratka);
    ASSERT_TRUE(gra.czekaj_na_obraz(zaznaczona_szosta)) << "the sixth box shows no tick";
    const Zrzut z = gra.zrzut();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(znak_podgladu(z, i).piksele.size(), 60u) << "preview ball " << i;
    }
    EXPECT_EQ(z(310, 190), kCzarny) << "the sixth box moved the colours' dot";
    for (int x = 250; x < 800; ++x) {
        for (int y = 0; y < 600; ++y) {
            const bool w_kratce = x >= 296 && x < 324 && y >= 296 && y < 324;
            if (!w_kratce && z(x, y) != bez(x, y)) {
                ADD_FAILURE() << "the panel changed at (" << x << ", " << y << ")";
                x = 800;
                break;
            }
        }
    }

    // Off again: every pixel as before it was ever on.
    kliknij(gra, kSzostaKratka);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& zz) { return !zaznaczona_szosta(zz); }));
    EXPECT_EQ(gra.zrzut(), bez) << gra.zrzut().opis_roznic(bez);

    // On, and the board behind the panel has them too.
    kliknij(gra, kSzostaKratka);
    ASSERT_TRUE(gra.czekaj_na_obraz(zaznaczona_szosta));
    ASSERT_TRUE(opcje(gra, false));
    const Zrzut na_planszy = gra.zrzut();
    const Kody kody = plansza(na_planszy);
    EXPECT_EQ(ile_kul(kody), 3);
    for (int pole = 0; pole < 81; ++pole) {
        if (kody[static_cast<size_t>(pole)] > 0) {
            EXPECT_GE(znak_pola(na_planszy, pole).piksele.size(), 60u) << "cell " << pole;
        }
    }
    ASSERT_TRUE(opcje(gra, true));
    kliknij(gra, kSzostaKratka);
    ASSERT_TRUE(opcje(gra, false));
    EXPECT_EQ(gra.zrzut(), w_grze) << gra.zrzut().opis_roznic(w_grze);
}

TEST(Znaki, TheCommandLineAndTheEnvironmentSwitchThemOnAtStart) {
    struct Start {
        std::vector<std::string> argumenty;
        const char* zmienna;  // ZELVON_ZNAKI, null when unset
        bool znaki;
        const char* w_bledach;  // a word the one line on stderr names
    };
    const Start starty[] = {
        {{"--znaki"}, nullptr, true, nullptr},
        {{}, "1", true, nullptr},
        {{}, "0", false, nullptr},
        {{}, "tak", false, nullptr},
        {{"--znak"}, nullptr, false, "--znak"},
    };
    for (const Start& start : starty) {
        OpcjeGry o;
        o.argumenty = start.argumenty;
        if (start.zmienna != nullptr) {
            o.srodowisko.ustaw.push_back({"ZELVON_ZNAKI", start.zmienna});
        }
        SCOPED_TRACE((start.argumenty.empty() ? std::string("no word") : start.argumenty[0]) +
                     ", ZELVON_ZNAKI " + (start.zmienna != nullptr ? start.zmienna : "unset"));
        GraWOknie gra(o);
        const Zrzut z = gra.zrzut();
        EXPECT_EQ(stan(z), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(!znak_podgladu(z, i).piksele.empty(), start.znaki) << "preview ball " << i;
        }
        std::istringstream bledy(gra.stderr_gry());
        int linie = 0;
        for (std::string linia; std::getline(bledy, linia);) {
            linie += start.w_bledach != nullptr && linia.find(start.w_bledach) != std::string::npos;
        }
        EXPECT_EQ(linie, start.w_bledach != nullptr ? 1 : 0) << gra.stderr_gry();
    }
}

// Every ball's mark is the one of its colour wherever the ball is, no cell keeps one it lost,
// and the preview's marks are the board's.
void sprawdz_znaki(const Zrzut& z, std::array<std::optional<Znak>, 7>& wzory) {
    const auto porownaj_ze_wzorem = [&](const Znak& zn, int kod, const std::string& gdzie) {
        auto& wzor = wzory[static_cast<size_t>(kod - 1)];
        EXPECT_GE(zn.piksele.size(), 60u) << gdzie << " has no mark";
        if (!wzor) {
            wzor = zn;
        }
        EXPECT_EQ(zn.piksele, wzor->piksele) << gdzie << ": not colour " << kod << "'s mark";
    };
    const Kody kody = plansza(z);
    for (int pole = 0; pole < 81; ++pole) {
        const int kod = kody[static_cast<size_t>(pole)];
        const std::string gdzie = "cell " + std::to_string(pole);
        if (kod == 0) {
            EXPECT_TRUE(znak(z, srodek_pola(pole / 9, pole % 9), 21).piksele.empty())
                << gdzie << " is empty but for a mark";
        } else if (kod > 0 && !wybrana(z, pole / 9, pole % 9)) {
            porownaj_ze_wzorem(znak_pola(z, pole), kod, gdzie);
        }
    }
    const std::array<int, 3> nastepne = podglad(z);
    for (int i = 0; i < 3; ++i) {
        porownaj_ze_wzorem(znak_podgladu(z, i), nastepne[static_cast<size_t>(i)],
                           "preview ball " + std::to_string(i));
    }
}

TEST(Znaki, MarksFollowTheirBallsThroughSelectionMovesNewBallsAndThePreview) {
    GraWOknie gra(ze_znakami());
    std::array<std::optional<Znak>, 7> wzory;
    sprawdz_znaki(gra.zrzut(), wzory);

    // The selected ball's mark shrinks with it and stays centred on it.
    std::mt19937 los(3);
    const std::optional<Ruch> ruch = wybierz_ruch(plansza(gra.zrzut()), 5, Zamiar::punkty, los);
    ASSERT_TRUE(ruch);
    const Punkt z = srodek_pola(ruch->z / 9, ruch->z % 9);
    gra.klik(z.x, z.y);
    ASSERT_TRUE(gra.czekaj_na_obraz(
        [&](const Zrzut& zz) { return wybrana(zz, ruch->z / 9, ruch->z % 9); }));
    const Zrzut wybor = gra.zrzut();
    const Znak maly = znak_wybranej(wybor, ruch->z);
    const int kod = plansza(wybor)[static_cast<size_t>(ruch->z)];
    ASSERT_GE(kod, 1);
    const Znak& duzy = *wzory[static_cast<size_t>(kod - 1)];
    EXPECT_GT(maly.piksele.size(), duzy.piksele.size() / 2) << opis(maly);
    EXPECT_LT(maly.piksele.size(), duzy.piksele.size()) << opis(maly);
    EXPECT_LE(przesuniecie(maly), 1.0) << "the selected ball's mark is off its centre";
    EXPECT_EQ(maly.kolor, duzy.kolor);

    Gracz gracz(gra, 0);
    gracz.ruch(*ruch);
    sprawdz_znaki(gra.zrzut(), wzory);
    for (int i = 0; i < 6 && !HasFailure(); ++i) {
        const Tura tura = gracz.ruch(Zamiar::bez_linii);
        ASSERT_TRUE(tura.niezgodnosc.empty()) << tura.niezgodnosc;
        ASSERT_EQ(tura.stan, 1);
        sprawdz_znaki(tura.zrzut, wzory);
    }

    // Under the flashlight a ball in the disc shows its mark as it does in the light.
    const Zrzut jasny = gra.zrzut();
    const int pole = pierwsza_kula(plansza(jasny));
    const Punkt s = srodek_pola(pole / 9, pole % 9);
    kliknij(gra, srodek(Guzik::latarka));
    gra.ruch(s.x - 5, s.y + 5);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& zz) { return zz(5, 5) == kCzarny; }));
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& zz) {
        return znak_pola(zz, pole).piksele == znak_pola(jasny, pole).piksele;
    })) << "the mark is not in the flashlight's disc";
}

TEST(Znaki, AtTwiceTheSizeTheMarksAreDrawnAtTheWindowsOwnPixels) {
    ZELVON_TYLKO_LINUX("Windows scales the game itself, as its manifest asks");
    SerwerX serwer({"2048x1536x24", "Xft.dpi:\t192\n"});
    OpcjeGry o = ze_znakami();
    o.serwer = &serwer;
    GraWOknie gra(o);
    ASSERT_EQ(gra.skala(), 2.0);
    const Zrzut z = gra.zrzut();
    const Zrzut maly = pomniejsz(z, 800, 600);
    // The three balls on the board and the three in the preview, at twice their places.
    std::vector<std::pair<Punkt, int>> kule;
    const Kody kody = plansza(maly);
    for (int pole = 0; pole < 81; ++pole) {
        if (kody[static_cast<size_t>(pole)] > 0) {
            const Punkt p = srodek_pola(pole / 9, pole % 9);
            kule.push_back({{2 * p.x, 2 * p.y}, kody[static_cast<size_t>(pole)]});
        }
    }
    const std::array<int, 3> nastepne = podglad(maly);
    for (int i = 0; i < 3; ++i) {
        kule.push_back({{2 * (65 + 60 * i), 2 * 225}, nastepne[static_cast<size_t>(i)]});
    }
    ASSERT_EQ(kule.size(), 6u);
    int z_ukosami = 0;
    for (const auto& [s, kod] : kule) {
        SCOPED_TRACE("the ball of colour " + std::to_string(kod) + " at (" + std::to_string(s.x) +
                     ", " + std::to_string(s.y) + ")");
        const Znak zn = znak(z, s, 34, {s.x, s.y - 28});
        // Sharp: no pixel between the mark's colour and the ball's, as an enlarged picture
        // smoothed would leave; and where the mark has slanted or curved edges, steps finer than
        // the game's own pixels, which an enlarged picture unsmoothed could not have. The plus
        // and the two bars stand on whole game pixels at any scale.
        EXPECT_GE(zn.piksele.size(), 4 * 60u) << opis(zn);
        EXPECT_TRUE(zn.jednolity) << opis(zn);
        if (kod == 3 || kod == 6) {
            continue;
        }
        ++z_ukosami;
        int polowiczne = 0;
        for (int y = -34; y < 34; y += 2) {
            for (int x = -34; x < 34; x += 2) {
                int w_znaku = 0;
                for (const auto& d : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                    w_znaku += static_cast<int>(zn.piksele.count({x + d.first, y + d.second}));
                }
                polowiczne += w_znaku > 0 && w_znaku < 4 ? 1 : 0;
            }
        }
        EXPECT_GE(polowiczne, 4) << "the mark is drawn in whole game pixels";
    }
    EXPECT_GT(z_ukosami, 0) << "six yellow balls: nothing to tell a sharp mark by";
}

// The README's pictures of the marks: a game of seven colours some way in, as the window shows
// it and as the deuteranopia simulation turns it. Not a check of the game: `cmake --build build
// --target zrzut_ekranu` runs it with the screenshots' own (ZELVON_ZRZUT_ZNAKI and
// ZELVON_ZRZUT_ZNAKI_DEUTERANOPIA name the PNGs).
TEST(ZrzutEkranu, DISABLED_ZeZnakami) {
    const char* plik = std::getenv("ZELVON_ZRZUT_ZNAKI");
    const char* plik_deuteranopii = std::getenv("ZELVON_ZRZUT_ZNAKI_DEUTERANOPIA");
    ASSERT_NE(plik, nullptr) << "ZELVON_ZRZUT_ZNAKI names the PNG to write";
    ASSERT_NE(plik_deuteranopii, nullptr) << "ZELVON_ZRZUT_ZNAKI_DEUTERANOPIA names the other";

    GraWOknie gra(ze_znakami());
    ASSERT_TRUE(siedem_kolorow(gra));
    Gracz gracz(gra, 0, 7);
    gracz.resetuj();
    // Every colour on the board, and enough balls to look like a game in progress.
    const auto kolory_na_planszy = [&] {
        std::set<int> kolory;
        for (const int kod : plansza(gra.zrzut())) {
            if (kod > 0) {
                kolory.insert(kod);
            }
        }
        return kolory.size();
    };
    while (gracz.ruchy() < 12 || kolory_na_planszy() < 7) {
        ASSERT_LT(gracz.ruchy(), 60) << "not every colour on the board";
        ASSERT_EQ(gracz.ruch(Zamiar::bez_linii).stan, 1) << "the game ended before the picture";
    }
    const Zrzut z = gra.zrzut();
    ASSERT_TRUE(z.zapisz_png(plik)) << plik;
    ASSERT_TRUE(symuluj(z, kWidzenia[2].macierz).zapisz_png(plik_deuteranopii))
        << plik_deuteranopii;
    std::cout << "screenshots: " << plik << " and " << plik_deuteranopii << ", " << gracz.ruchy()
              << " moves\n";
}

}  // namespace
}  // namespace okno
