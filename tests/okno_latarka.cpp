// The flashlight (LATARKA): darkness over the window but for a soft disc by the pointer, read
// back from the window's pixels and compared with the picture it darkens, and drawn off screen
// against its whole sheet.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <sstream>
#include <utility>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "gra_w_oknie.h"
#include "main.h"
#include "obrazki.h"
#include "odczyt.h"
#include "specjalne.h"
#include "zgodnosc_sfml.h"

namespace okno {
namespace {

const Punkt kLatarka = srodek(Guzik::latarka);

// How dark the flashlight makes pixel (x, y), 0..255, once the pointer was last moved to
// (mx, my). The darkness is a 1700x1300 image put with its top-left at (mx-820, my-580); its
// hole is centred on its pixel (825, 575) and a touch taller than wide. Pixels the image does
// not reach stay as they are.
int alfa(int x, int y, int mx, int my) {
    const int tx = x - (mx - 820);
    const int ty = y - (my - 580);
    if (tx < 0 || ty < 0 || tx >= 1700 || ty >= 1300) {
        return 0;
    }
    const double dx = tx - 825.0;
    const double dy = (ty - 575.0) / 0.98;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho <= 44.0) {
        return 0;
    }
    if (rho >= 124.0) {
        return 255;
    }
    // A normal CDF round 84 with sigma 16, cut at 2.5 sigma and stretched to reach 0 and 1.
    const auto cdf = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    const double dol = cdf(-2.5);
    const double f = (cdf((rho - 84.0) / 16.0) - dol) / (cdf(2.5) - dol);
    return static_cast<int>(std::lround(255.0 * f));
}

struct Zgodnosc {
    int zle = 0;            // pixels farther than the tolerance from the expected blend
    int najwieksza = 0;     // the largest difference seen
    int polcien = 0;        // pixels partly darkened over something that was not black
    std::string przyklady;  // the first few misfits
    bool zgodne() const { return zle == 0; }
};

// The whole window against `jasny`, the same picture with the flashlight off, darkened as the
// flashlight does it with the pointer last moved to (mx, my): black blended over each pixel
// with the darkness's alpha.
Zgodnosc porownaj_z_latarka(const Zrzut& ciemny, const Zrzut& jasny, int mx, int my,
                            int tolerancja = 1) {
    Zgodnosc wynik;
    std::ostringstream przyklady;
    for (int y = 0; y < ciemny.wysokosc(); ++y) {
        for (int x = 0; x < ciemny.szerokosc(); ++x) {
            const int a = alfa(x, y, mx, my);
            const Kolor pod = jasny(x, y);
            const auto zaciemnij = [a](std::uint8_t k) {
                return static_cast<std::uint8_t>(std::lround(k * (255 - a) / 255.0));
            };
            const Kolor oczekiwany{zaciemnij(pod.r), zaciemnij(pod.g), zaciemnij(pod.b)};
            // Fully clear and fully dark pixels must be exact; only the edge is blended.
            const int dopuszczalna = a == 0 || a == 255 ? 0 : tolerancja;
            const int r = roznica(ciemny(x, y), oczekiwany);
            wynik.najwieksza = std::max(wynik.najwieksza, r);
            if (a > 0 && a < 255 && pod != kCzarny) {
                ++wynik.polcien;
            }
            if (r > dopuszczalna && ++wynik.zle <= 5) {
                przyklady << " (" << x << "," << y << ") alpha " << a << ": " << ciemny(x, y)
                          << " where " << oczekiwany << " was expected over " << pod << "\n";
            }
        }
    }
    wynik.przyklady = przyklady.str();
    return wynik;
}

// Waits (bounded) until the window shows `jasny` under the flashlight for a pointer last moved
// to (mx, my), and tells what the last picture looked like if it never does.
::testing::AssertionResult latarka_przy(const GraWOknie& gra, const Zrzut& jasny, int mx, int my) {
    Zgodnosc ostatnia;
    const bool jest = gra.czekaj_na_obraz(
        [&](const Zrzut& z) {
            ostatnia = porownaj_z_latarka(z, jasny, mx, my);
            return ostatnia.zgodne();
        },
        5s);
    if (jest) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "no disc for the pointer at (" << mx << "," << my << "): " << ostatnia.zle
           << " pixels off, up to " << ostatnia.najwieksza << ", e.g.\n"
           << ostatnia.przyklady;
}

// The darkness is on: the window's corners are black, those not lit by a disc at `p` at least.
bool ciemno_z_dala_od(const Zrzut& z, Punkt p) {
    int rogi = 0;
    for (const Punkt rog : {Punkt{0, 0}, Punkt{799, 0}, Punkt{0, 599}, Punkt{799, 599}}) {
        if (std::hypot(rog.x - p.x, rog.y - p.y) > 200.0) {
            if (z(rog.x, rog.y) != kCzarny) {
                return false;
            }
            ++rogi;
        }
    }
    return rogi > 0;
}

void nacisnij_tutaj(GraWOknie& gra) {
    // A press where the pointer already is: no motion reaches the game.
    gra.wcisnij(Przycisk::lewy);
    gra.pusc(Przycisk::lewy);
    gra.czekaj_na_klatki();
}

TEST(Latarka, DarkensAllButASoftDiscCentred5RightAnd5AboveThePointer) {
    GraWOknie gra;
    const Zrzut jasny = gra.zrzut();
    gra.klik(kLatarka.x, kLatarka.y);
    const Punkt p{480, 300};  // the disc lies over the board, well inside the window
    gra.ruch(p.x, p.y);
    ASSERT_TRUE(latarka_przy(gra, jasny, p.x, p.y));

    const Zrzut ciemny = gra.zrzut();
    const Zgodnosc z = porownaj_z_latarka(ciemny, jasny, p.x, p.y);
    // The edge was really looked at: a ring some 80 px wide over the board's colours.
    EXPECT_GT(z.polcien, 20000);
    // The disc's centre shows the picture itself; the corners are black.
    EXPECT_EQ(ciemny(p.x + 5, p.y - 5), jasny(p.x + 5, p.y - 5));
    for (const Punkt rog : {Punkt{0, 0}, Punkt{799, 0}, Punkt{0, 599}, Punkt{799, 599}}) {
        EXPECT_EQ(ciemny(rog.x, rog.y), kCzarny) << rog.x << "," << rog.y;
    }
    // The comparison is sharp enough to tell where the disc is: one pixel off, or centred on
    // the pointer itself, and it fails.
    for (const Punkt obok : {Punkt{p.x + 1, p.y}, Punkt{p.x, p.y - 1}, Punkt{p.x - 5, p.y + 5}}) {
        EXPECT_FALSE(porownaj_z_latarka(ciemny, jasny, obok.x, obok.y).zgodne())
            << "the picture also fits a pointer at " << obok.x << "," << obok.y;
    }
}

TEST(Latarka, TheDiscFollowsEveryMoveAlsoWhileTheLightIsOff) {
    GraWOknie gra;
    const Zrzut jasny = gra.zrzut();

    gra.klik(kLatarka.x, kLatarka.y);
    EXPECT_TRUE(latarka_przy(gra, jasny, kLatarka.x, kLatarka.y));
    for (const Punkt p : {Punkt{300, 150}, Punkt{700, 500}, Punkt{20, 580}}) {
        gra.ruch(p.x, p.y);
        EXPECT_TRUE(latarka_przy(gra, jasny, p.x, p.y));
    }

    // Off, then moves with the light off: away, and back to another spot on LATARKA. Pressing
    // there without moving shows the disc where the last of those moves left it, not on the
    // spot where the light went off.
    gra.klik(kLatarka.x, kLatarka.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z == jasny; }));
    gra.ruch(600, 200);
    gra.czekaj_na_klatki();
    const Punkt inny{60, 440};  // still on LATARKA (x 47..126, y 417..446)
    gra.ruch(inny.x, inny.y);
    gra.czekaj_na_klatki();
    nacisnij_tutaj(gra);
    EXPECT_TRUE(latarka_przy(gra, jasny, inny.x, inny.y));
}

TEST(Latarka, BeforeAnyMoveTheDiscIsCentredAt625x375) {
    ZELVON_TYLKO_LINUX(
        "Windows sends a window that appears under the pointer a mouse move of its own, so with "
        "the pointer on LATARKA there is no press before any move");
    // The pointer has to be on LATARKA before the window appears, as moving it there would
    // move the disc. Windows open at the same place each time, so a first game shows where.
    int x = 0;
    int y = 0;
    {
        GraWOknie pierwsza;
        Window dziecko = 0;
        ASSERT_TRUE(XTranslateCoordinates(pierwsza.serwer().polaczenie(), pierwsza.okno(),
                                          pierwsza.serwer().korzen(), kLatarka.x, kLatarka.y, &x,
                                          &y, &dziecko));
        pierwsza.zamknij();
    }
    Display* ekran = SerwerX::wspolny().polaczenie();
    XTestFakeMotionEvent(ekran, -1, x, y, CurrentTime);
    XSync(ekran, False);

    GraWOknie gra;
    int tu_x = 0;
    int tu_y = 0;
    Window dziecko = 0;
    ASSERT_TRUE(XTranslateCoordinates(ekran, gra.okno(), gra.serwer().korzen(), kLatarka.x,
                                      kLatarka.y, &tu_x, &tu_y, &dziecko));
    ASSERT_EQ(tu_x, x) << "the second window opened elsewhere";
    ASSERT_EQ(tu_y, y) << "the second window opened elsewhere";
    const Zrzut jasny = gra.zrzut();
    nacisnij_tutaj(gra);
    // The image's top-left at (-200, -200) is where a pointer at (620, 380) would put it.
    EXPECT_TRUE(latarka_przy(gra, jasny, 620, 380));
}

TEST(Latarka, WithThePointerLowAStripAlongTheTopStaysLit) {
    GraWOknie gra;
    const Zrzut jasny = gra.zrzut();
    gra.klik(kLatarka.x, kLatarka.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z != jasny; }));
    // The image reaches 580 px above the pointer: y - 580 rows are left uncovered.
    for (const int y : {580, 581, 590, 599}) {
        SCOPED_TRACE("pointer at y " + std::to_string(y));
        gra.ruch(700, y);
        EXPECT_TRUE(latarka_przy(gra, jasny, 700, y));
        const Zrzut z = gra.zrzut();
        const int jasne_wiersze = y - 580;
        int zle = 0;
        for (int x = 0; x < 800; ++x) {
            for (int w = 0; w < jasne_wiersze; ++w) {
                zle += z(x, w) != jasny(x, w) ? 1 : 0;
            }
            // Far left of the disc (centred at x 705) the first covered row is black.
            if (x < 500) {
                zle += z(x, jasne_wiersze) != kCzarny ? 1 : 0;
            }
        }
        EXPECT_EQ(zle, 0);
    }
}

TEST(Latarka, ButtonsAndCellsStillTakeClicksInTheDark) {
    GraWOknie gra;
    const auto kody = plansza(gra.zrzut());
    const int pole = pierwsza_kula(kody);
    ASSERT_NE(pole, -1) << "no ball on the board";
    const Punkt wyniki = srodek(Guzik::wyniki);

    gra.klik(kLatarka.x, kLatarka.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut&) { return gra.ciemno(); }));
    gra.klik(wyniki.x, wyniki.y);
    EXPECT_TRUE(ciemno_z_dala_od(gra.zrzut(), wyniki));
    gra.klik(kLatarka.x, kLatarka.y);
    EXPECT_TRUE(gra.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 4; }))
        << "WYNIKI pressed in the dark did not open the records";

    gra.klik(kLatarka.x, kLatarka.y);
    gra.klik(wyniki.x, wyniki.y);
    const Punkt kula = srodek_pola(pole / 9, pole % 9);
    gra.klik(kula.x, kula.y);
    EXPECT_TRUE(ciemno_z_dala_od(gra.zrzut(), kula));
    gra.klik(kLatarka.x, kLatarka.y);
    EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) {
        return stan(z) == 1 && wybrana(z, pole / 9, pole % 9);
    })) << "the records did not close, or the ball clicked in the dark is not selected";
}

TEST(Latarka, OnAndOffAgainLeavesEveryStateAsItWas) {
    GraWOknie gra;
    const auto kody = plansza(gra.zrzut());
    const int pole = pierwsza_kula(kody);
    ASSERT_NE(pole, -1) << "no ball on the board";

    struct Przypadek {
        const char* opis;
        Guzik guzik;  // opens the state and closes it again; RESET stands for "none"
        int stan;
    };
    const Przypadek przypadki[] = {
        {"playing, a ball selected", Guzik::reset, 1},
        {"help", Guzik::pomoc, 0},
        {"options", Guzik::opcje, 3},
        {"records", Guzik::wyniki, 4},
    };
    const Punkt kula = srodek_pola(pole / 9, pole % 9);
    gra.klik(kula.x, kula.y);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Punkt guzik = srodek(p.guzik);
        if (p.guzik != Guzik::reset) {
            gra.klik(guzik.x, guzik.y);
        }
        ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return stan(z) == p.stan; }));
        const Zrzut przed = gra.zrzut();
        if (p.stan == 1) {
            ASSERT_TRUE(wybrana(przed, pole / 9, pole % 9));
        }

        // A right press on LATARKA is no press at all.
        gra.klik(kLatarka.x, kLatarka.y, Przycisk::prawy);
        EXPECT_FALSE(gra.ciemno());
        gra.klik(kLatarka.x, kLatarka.y);
        EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut&) { return gra.ciemno(); }));
        gra.klik(kLatarka.x, kLatarka.y);
        EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z == przed; }))
            << przed.opis_roznic(gra.zrzut());

        if (p.guzik != Guzik::reset) {
            gra.klik(guzik.x, guzik.y);
        }
    }
}

// The flashlight draws its sheet as the part that is not plain black and black boxes round it;
// the window must show what the whole sheet gives, to the pixel, wherever the pointer is and at
// every scale the window takes. Drawn off screen here, over the background, both ways.
TEST(Latarka, TheSheetDrawnInPartsIsTheWholeSheetToThePixel) {
    SerwerX::wspolny();  // a display for OpenGL
    sf::Texture caly;
    ASSERT_TRUE(caly.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar));
    sf::Sprite arkusz(caly);
    const float skala_gry = skala;
    for (const float czynnik : {1.f, 1.5f, 2.f}) {
        skala = czynnik;  // as the game sets it before the flashlight is made
        SPECJALNE latarka;
        skala = skala_gry;
        latarka.widoczny = true;
        const unsigned w = static_cast<unsigned>(800 * czynnik);
        const unsigned h = static_cast<unsigned>(600 * czynnik);
        sf::RenderTexture plotno;
        ASSERT_TRUE(przygotuj_plotno(plotno, w, h));
        plotno.setView(sf::View(sf::Vector2f(400.f, 300.f), sf::Vector2f(800.f, 600.f)));
        const auto obraz = [&](auto&& narysuj) {
            plotno.clear(sf::Color(133, 121, 142));
            narysuj();
            plotno.display();
            return plotno.getTexture().copyToImage();
        };
        // Window pixels of the pointer, as the game turns them into its own: the corners, where
        // the sheet's edges come into the window, and between them every third of a pixel that
        // comes up at 150 %, across and down.
        const std::pair<unsigned, unsigned> wskazania[] = {
            {0, 0}, {301, 302}, {302, 303}, {303, 301}, {w - 1, h - 1}, {0, h - 1}, {w - 1, 0}};
        for (const auto& [px, py] : wskazania) {
            const float x = static_cast<float>(px) * 800.f / static_cast<float>(w);
            const float y = static_cast<float>(py) * 600.f / static_cast<float>(h);
            arkusz.setPosition({x - 820.f, y - 580.f});
            latarka.zmien_pozycje(x, y);
            const sf::Image wzor = obraz([&] { plotno.draw(arkusz); });
            const sf::Image czesci = obraz([&] { latarka.wyswietl(&plotno); });
            const std::uint8_t* a = wzor.getPixelsPtr();
            const std::uint8_t* b = czesci.getPixelsPtr();
            const auto ile = std::size_t{w} * h * 4;
            if (std::equal(a, a + ile, b)) {
                continue;
            }
            const auto gdzie = static_cast<std::size_t>(std::mismatch(a, a + ile, b).first - a) / 4;
            const auto rozne = std::inner_product(
                a, a + ile, b, std::size_t{0}, std::plus<>(),
                [](std::uint8_t p, std::uint8_t q) { return std::size_t{p != q}; });
            ADD_FAILURE() << "at " << czynnik << "x, the pointer at window pixel (" << px << ","
                          << py << "): " << rozne << " channels differ, the first at (" << gdzie % w
                          << "," << gdzie / w << "): " << int{b[gdzie * 4]} << ","
                          << int{b[gdzie * 4 + 1]} << "," << int{b[gdzie * 4 + 2]} << " for "
                          << int{a[gdzie * 4]} << "," << int{a[gdzie * 4 + 1]} << ","
                          << int{a[gdzie * 4 + 2]};
        }
    }
}

}  // namespace
}  // namespace okno
