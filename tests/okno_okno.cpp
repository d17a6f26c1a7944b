// The window itself: title, fixed size, closing, and what happens without a display.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "gra_w_oknie.h"

namespace okno {
namespace {

TEST(Okno, IsTitledZelvonAndFixedAt800x600) {
    GraWOknie gra;
    const SerwerX& x = gra.serwer();
    EXPECT_EQ(x.nazwa_okna(gra.okno()), std::optional<std::string>("Zelvon"));
    // The title current window managers show.
    EXPECT_EQ(x.napis_utf8(gra.okno(), "_NET_WM_NAME"), std::optional<std::string>("Zelvon"));

    XWindowAttributes atrybuty{};
    ASSERT_NE(XGetWindowAttributes(x.polaczenie(), gra.okno(), &atrybuty), 0);
    EXPECT_EQ(atrybuty.width, 800);
    EXPECT_EQ(atrybuty.height, 600);

    // Not resizable: the window manager is told the least and the largest size are both it.
    XSizeHints wskazowki{};
    long podane = 0;
    ASSERT_NE(XGetWMNormalHints(x.polaczenie(), gra.okno(), &wskazowki, &podane), 0)
        << "no WM_NORMAL_HINTS";
    ASSERT_TRUE(wskazowki.flags & PMinSize);
    ASSERT_TRUE(wskazowki.flags & PMaxSize);
    EXPECT_EQ(wskazowki.min_width, 800);
    EXPECT_EQ(wskazowki.min_height, 600);
    EXPECT_EQ(wskazowki.max_width, 800);
    EXPECT_EQ(wskazowki.max_height, 600);
    // Window managers that read the Motif hints offer no resizing or maximising either.
    if (const auto motif = x.liczby(gra.okno(), "_MOTIF_WM_HINTS"); motif && !motif->empty()) {
        constexpr long kFunkcje = 1;
        constexpr long kZmianaRozmiaru = 2;
        constexpr long kMaksymalizacja = 16;
        ASSERT_GE(motif->size(), 2u);
        if ((*motif)[0] & kFunkcje) {
            EXPECT_EQ((*motif)[1] & (kZmianaRozmiaru | kMaksymalizacja), 0) << (*motif)[1];
        }
    }
}

TEST(Okno, ClosedThroughTheWindowManagerEndsWithStatus0) {
    GraWOknie gra;
    const Window okno = gra.okno();
    const Koniec koniec = gra.zamknij();
    EXPECT_TRUE(koniec.normalny()) << koniec.opis();
    EXPECT_EQ(koniec.kod(), 0) << koniec.opis() << "\n" << gra.stderr_gry();
    const auto okna = gra.serwer().okna_najwyzsze();
    EXPECT_EQ(std::count(okna.begin(), okna.end(), okno), 0) << "the window outlived the game";
}

// A display number nobody serves here: no socket, no lock file, no abstract socket.
std::string wolny_ekran() {
    const std::string gniazda = czytaj_plik("/proc/net/unix");
    for (int n = 4100;; ++n) {
        const std::string gniazdo = "/tmp/.X11-unix/X" + std::to_string(n);
        if (::access(gniazdo.c_str(), F_OK) != 0 &&
            ::access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) != 0 &&
            gniazda.find("@" + gniazdo + "\n") == std::string::npos) {
            return ":" + std::to_string(n);
        }
    }
}

TEST(BezEkranu, PrintsOneLineAndFailsWithoutAborting) {
    ZELVON_TYLKO_LINUX("the display check is the X11 game's; under wine the X server is wine's");
    struct Przypadek {
        const char* opis;
        Srodowisko srodowisko;
    };
    const Przypadek przypadki[] = {
        {"DISPLAY unset", {{}, {"DISPLAY"}}},
        {"DISPLAY empty", {{{"DISPLAY", ""}}, {}}},
        {"DISPLAY names a display nobody serves", {{{"DISPLAY", wolny_ekran()}}, {}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogTymczasowy katalog;
        Uruchomienie jak = uruchomienie_gry();
        jak.srodowisko.ustaw.insert(jak.srodowisko.ustaw.end(), p.srodowisko.ustaw.begin(),
                                    p.srodowisko.ustaw.end());
        jak.srodowisko.usun = p.srodowisko.usun;
        jak.srodowisko.usun.push_back("WAYLAND_DISPLAY");
        jak.katalog = katalog.sciezka();
        jak.wyjscie_bledow = katalog.sciezka() / "stderr.txt";
        Proces gra(jak);
        const auto koniec = gra.czekaj(20s);
        ASSERT_TRUE(koniec) << "still running without a display";
        EXPECT_TRUE(koniec->normalny()) << koniec->opis();
        EXPECT_NE(koniec->kod(), 0);

        const std::string bledy = czytaj_plik(jak.wyjscie_bledow);
        EXPECT_EQ(std::count(bledy.begin(), bledy.end(), '\n'), 1) << bledy;
        EXPECT_EQ(bledy.back(), '\n') << bledy;
        std::string male = bledy;
        std::transform(male.begin(), male.end(), male.begin(),
                       [](unsigned char z) { return static_cast<char>(std::tolower(z)); });
        EXPECT_NE(male.find("display"), std::string::npos)
            << "the line does not say why: " << bledy;
        EXPECT_FALSE(std::ifstream(katalog.sciezka() / "core").good());
    }
}

}  // namespace
}  // namespace okno
