// The window itself: title, fixed size, closing, what happens without a display, and the frames
// it draws: none at rest, one for each change, and its picture again once it is uncovered.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "gra_w_oknie.h"
#include "odczyt.h"
#include "zgodnosc_sfml.h"

namespace okno {
namespace {

// One image of a window's _NET_WM_ICON: its size, then its pixels row by row as 0xAARRGGBB.
struct IkonaOkna {
    long szerokosc = 0;
    long wysokosc = 0;
    std::vector<unsigned long> piksele;
};

// The images one after another; nothing when the property is missing or malformed.
std::vector<IkonaOkna> ikony_okna(const std::optional<std::vector<long>>& dane) {
    std::vector<IkonaOkna> ikony;
    if (!dane) {
        return ikony;
    }
    std::size_t i = 0;
    while (i + 2 <= dane->size()) {
        IkonaOkna ikona{(*dane)[i], (*dane)[i + 1], {}};
        const long pikseli = ikona.szerokosc * ikona.wysokosc;
        if (ikona.szerokosc <= 0 || ikona.wysokosc <= 0 ||
            static_cast<std::size_t>(pikseli) > dane->size() - i - 2) {
            return {};
        }
        for (long p = 0; p < pikseli; ++p) {
            ikona.piksele.push_back(static_cast<unsigned long>((*dane)[i + 2 + p]) & 0xFFFFFFFFul);
        }
        i += 2 + static_cast<std::size_t>(pikseli);
        ikony.push_back(std::move(ikona));
    }
    return i == dane->size() ? ikony : std::vector<IkonaOkna>{};
}

// The game's icon drawing at a size, as the build's own generator draws it.
const sf::Image& rysunek_ikony(long bok) {
    static std::map<long, sf::Image> narysowane;
    auto it = narysowane.find(bok);
    if (it == narysowane.end()) {
        KatalogTymczasowy katalog("zelvon-ikona");
        const auto plik = katalog.sciezka() / "ikona.png";
        Uruchomienie jak;
        jak.program = ZELVON_GENERATOR_IKONY;
        jak.argumenty = {std::to_string(bok), plik.string()};
        const auto koniec = Proces(jak).czekaj(60s);
        sf::Image obraz;
        if (!koniec || koniec->kod() != 0 || !obraz.loadFromFile(plik.string())) {
            throw std::runtime_error("ikona did not draw the " + std::to_string(bok) + " px icon");
        }
        it = narysowane.emplace(bok, obraz).first;
    }
    return it->second;
}

// The largest difference over the pixels and channels of an image of the window's icon and the
// drawing at its size, colours weighted by their alpha: what a transparent pixel holds does not
// show. 255 when the sizes differ.
int roznica(const IkonaOkna& ikona, const sf::Image& rysunek) {
    if (ikona.szerokosc != ikona.wysokosc ||
        rysunek.getSize() != sf::Vector2u(static_cast<unsigned>(ikona.szerokosc),
                                          static_cast<unsigned>(ikona.wysokosc))) {
        return 255;
    }
    int najwieksza = 0;
    for (long y = 0; y < ikona.wysokosc; ++y) {
        for (long x = 0; x < ikona.szerokosc; ++x) {
            const unsigned long argb =
                ikona.piksele[static_cast<std::size_t>(y * ikona.szerokosc + x)];
            const int a = static_cast<int>((argb >> 24) & 0xFF);
            const int kanaly[3] = {static_cast<int>((argb >> 16) & 0xFF),
                                   static_cast<int>((argb >> 8) & 0xFF),
                                   static_cast<int>(argb & 0xFF)};
            const sf::Color c = piksel(rysunek, static_cast<unsigned>(x), static_cast<unsigned>(y));
            const int wzorcowe[3] = {c.r, c.g, c.b};
            najwieksza = std::max(najwieksza, std::abs(a - c.a));
            for (int k = 0; k < 3; ++k) {
                najwieksza =
                    std::max(najwieksza, std::abs(kanaly[k] * a - wzorcowe[k] * c.a) / 255);
            }
        }
    }
    return najwieksza;
}

// The picture drawn again only when it can have changed: a game left alone, or with the
// flashlight on and the pointer still, shows no frame, while a press, a move under the
// flashlight and an uncovering each bring the picture they should, with nothing asked of the
// game but the input. The background's fit at 666 asks for its frames as Tlo's test shows.
TEST(Okno, DrawsOnlyWhenThePictureCanHaveChanged) {
    GraWOknie gra;
    // The start's last frames were asked for; one asked twice may come a moment late.
    gra.klatki_przez(500ms);
    EXPECT_EQ(gra.klatki_przez(1s), 0) << "a game left alone drew frames";

    const auto zmieniony = [&](const Zrzut& przed) {
        return gra.czekaj_na_obraz([&](const Zrzut& z) { return z != przed; }, 5s);
    };
    const Punkt wyniki = srodek(Guzik::wyniki);
    Zrzut przed = gra.zrzut();
    gra.ruch(wyniki.x, wyniki.y);
    gra.wcisnij(Przycisk::lewy);
    gra.pusc(Przycisk::lewy);
    EXPECT_TRUE(zmieniony(przed)) << "the records' button showed no panel";
    EXPECT_EQ(gra.klatki_przez(500ms), 0) << "frames went on after the panel came";

    const Punkt latarka = srodek(Guzik::latarka);
    gra.ruch(latarka.x, latarka.y);
    gra.wcisnij(Przycisk::lewy);
    gra.pusc(Przycisk::lewy);
    EXPECT_TRUE(czekaj_az([&] { return gra.ciemno(); }, 5s)) << "LATARKA brought no darkness";
    EXPECT_EQ(gra.klatki_przez(1s), 0) << "the flashlight drew frames with the pointer still";
    przed = gra.zrzut();
    gra.ruch(480, 300);
    EXPECT_TRUE(zmieniony(przed)) << "the lit disc did not follow the pointer";
    EXPECT_EQ(gra.klatki_przez(500ms), 0) << "frames went on after the pointer stopped";

    // A window laid over the game and taken away, with no compositor to keep what it hid.
    przed = gra.zrzut();
    Display* ekran = gra.serwer().polaczenie();
    XSetWindowAttributes atrybuty{};
    atrybuty.override_redirect = True;
    atrybuty.background_pixel = 0x00FF00;
    const Window nad = XCreateWindow(
        ekran, gra.serwer().korzen(), 0, 0, static_cast<unsigned>(DisplayWidth(ekran, 0)),
        static_cast<unsigned>(DisplayHeight(ekran, 0)), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWOverrideRedirect | CWBackPixel, &atrybuty);
    XMapRaised(ekran, nad);
    XSync(ekran, False);
    // Read from the window on top: what a covered window holds is the server's to say.
    int x = 0;
    int y = 0;
    Window dziecko = 0;
    XTranslateCoordinates(ekran, gra.okno(), gra.serwer().korzen(), 400, 300, &x, &y, &dziecko);
    const auto zielony = [&] {
        XImage* obraz = XGetImage(ekran, nad, x, y, 1, 1, AllPlanes, ZPixmap);
        if (obraz == nullptr) {
            return false;
        }
        const bool jest = XGetPixel(obraz, 0, 0) == 0x00FF00;
        XDestroyImage(obraz);
        return jest;
    };
    EXPECT_TRUE(czekaj_az(zielony, 5s)) << "the window laid over the game never covered it";
    XDestroyWindow(ekran, nad);
    XSync(ekran, False);
    const auto odkryte = std::chrono::steady_clock::now();
    EXPECT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& z) { return z == przed; }, 5s))
        << "the picture stayed damaged once uncovered: " << gra.zrzut().opis_roznic(przed);
    std::cout << "[okno] the picture whole again "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - odkryte)
                     .count()
              << " ms after the window over it went\n";
}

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

// Title bars, taskbars and window switchers on X desktops show the window's _NET_WM_ICON; under
// wine it is made from the icon the program gives its window. Every image in it is the game's
// drawing at that image's size.
TEST(Okno, CarriesTheGamesIcon) {
    GraWOknie gra;
    std::vector<IkonaOkna> ikony;
    std::string opis;
    // Wine replaces its default icon with the program's a moment after the window appears.
    const bool zgodne = czekaj_az(
        [&] {
            ikony = ikony_okna(gra.serwer().liczby(gra.okno(), "_NET_WM_ICON"));
            std::ostringstream tekst;
            bool wszystkie = !ikony.empty();
            for (const IkonaOkna& ikona : ikony) {
                const int r = roznica(ikona, rysunek_ikony(ikona.szerokosc));
                tekst << " " << ikona.szerokosc << "x" << ikona.wysokosc << " off by " << r << ";";
                wszystkie = wszystkie && r <= 1;
            }
            opis = tekst.str();
            return wszystkie;
        },
        10s);
    EXPECT_TRUE(zgodne) << "_NET_WM_ICON holds " << ikony.size() << " images:" << opis;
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
