// The window's scale from the desktop's X resources, the screen's size and ZELVON_SCALE, and on
// Windows from a monitor's new DPI with the box Windows suggests for the window there.
#include <gtest/gtest.h>

#include "skala.h"

namespace {

TEST(SkalaOkna, FollowsXftDpiInQuartersAsFarAsTheScreenHoldsTheWindow) {
    struct Przypadek {
        const char* zasoby;  // the root window's resource string; null: none set
        unsigned szerokosc;
        unsigned wysokosc;
        float skala;
    };
    const char* const kPulpit =
        "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
    const Przypadek przypadki[] = {
        // No desktop scale, or one of 100 % or less.
        {nullptr, 3840, 2160, 1.f},
        {"", 3840, 2160, 1.f},
        {"Xcursor.size:\t48\n", 3840, 2160, 1.f},
        {"Xft.dpi:\t96\n", 3840, 2160, 1.f},
        {"Xft.dpi:\t72\n", 3840, 2160, 1.f},
        {"Xft.dpi:\tbig\n", 3840, 2160, 1.f},
        {"Xft.dpi:\t192 dpi\n", 3840, 2160, 1.f},
        // As GNOME, KDE Plasma and Xfce write it, among other resources, and as others might.
        {kPulpit, 3840, 2160, 2.f},
        {"Xft.dpi: 192.0", 3840, 2160, 2.f},
        {"*dpi:\t192\n", 3840, 2160, 2.f},
        {"Xft.dpi:\t120\n", 1920, 1080, 1.25f},
        {"Xft.dpi:\t144\n", 1920, 1080, 1.5f},
        {"Xft.dpi:\t168\n", 3840, 2160, 1.75f},
        {"Xft.dpi:\t288\n", 3840, 2160, 3.f},
        // Rounded to the nearest quarter: 104/96 = 1.08, 110/96 = 1.15, 130/96 = 1.35.
        {"Xft.dpi:\t104\n", 3840, 2160, 1.f},
        {"Xft.dpi:\t110\n", 3840, 2160, 1.25f},
        {"Xft.dpi:\t130\n", 3840, 2160, 1.25f},
        // A quarter less at a time until 800x600 times the scale fits with 80 desktop pixels
        // above or below it for a title bar and a panel, and 16 beside it for a frame.
        {kPulpit, 2560, 1440, 2.f},
        {kPulpit, 2560, 1360, 2.f},
        {kPulpit, 2560, 1359, 1.75f},
        {kPulpit, 1920, 1200, 1.5f},
        {kPulpit, 1920, 1080, 1.5f},
        {kPulpit, 1280, 1024, 1.25f},
        {kPulpit, 1632, 1600, 2.f},
        {kPulpit, 1631, 1600, 1.75f},
        {"Xft.dpi:\t144\n", 1280, 1024, 1.5f},
        {"Xft.dpi:\t144\n", 1280, 1019, 1.25f},
        // The room is the desktop's own scale's, not the window's rounded one: short screens
        // where the two part. 130/96: 80 x 1.35 = 108 pixels, 750 + 108 > 855; 110/96: 80 x
        // 1.15 = 92 pixels, 750 + 92 <= 845.
        {"Xft.dpi:\t130\n", 3840, 855, 1.f},
        {"Xft.dpi:\t110\n", 3840, 845, 1.25f},
        // Never below 1, never above 4.
        {kPulpit, 1024, 768, 1.f},
        {kPulpit, 640, 480, 1.f},
        {"Xft.dpi:\t480\n", 7680, 4320, 4.f},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(skala_okna(p.zasoby, p.szerokosc, p.wysokosc, nullptr), p.skala)
            << (p.zasoby != nullptr ? p.zasoby : "(none)") << " on " << p.szerokosc << "x"
            << p.wysokosc;
    }
}

TEST(SkalaOkna, ZelvonScaleFrom1To4IsTakenAsItIsAndAnythingElseIgnored) {
    struct Przypadek {
        const char* zmienna;
        const char* zasoby;
        float skala;
    };
    const Przypadek przypadki[] = {
        {"1", "Xft.dpi:\t192\n", 1.f},
        {"1.0", "Xft.dpi:\t192\n", 1.f},
        {"1.5", nullptr, 1.5f},
        {"1.3", nullptr, 1.3f},  // not rounded to a quarter
        {" 2 ", nullptr, 2.f},
        {"4", nullptr, 4.f},
        // Bigger than the 1280x1024 screen: asked for, so given.
        {"3", "Xft.dpi:\t96\n", 3.f},
        // Ignored: the desktop's scale stands.
        {"", "Xft.dpi:\t192\n", 1.25f},
        {"0.5", "Xft.dpi:\t192\n", 1.25f},
        {"0", nullptr, 1.f},
        {"-2", nullptr, 1.f},
        {"4.5", nullptr, 1.f},
        {"2x", "Xft.dpi:\t144\n", 1.5f},
        {"200%", nullptr, 1.f},
        {"1,5", nullptr, 1.f},
        {"nan", nullptr, 1.f},
        {"inf", "Xft.dpi:\t144\n", 1.5f},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(skala_okna(p.zasoby, 1280, 1024, p.zmienna), p.skala)
            << "ZELVON_SCALE=\"" << p.zmienna << "\" with "
            << (p.zasoby != nullptr ? p.zasoby : "(none)");
    }
}

// Windows sends WM_DPICHANGED with the new DPI and the box it suggests: the old window scaled by
// the DPIs' ratio, its frame redrawn at the new DPI. Wine has one DPI for every monitor and never
// sends it, so the rule is proven here. The frames, as Windows 10 draws the game's window (a
// fixed frame, a caption with its close and minimise boxes), are the width and the height the
// whole window has beyond its client area.
TEST(SkalaPoZmianieDpi, FollowsTheNewDpiIntoTheSuggestedBoxOrTheWorkAreaAsItHoldsTheWindow) {
    struct Ramka {
        int pozioma;
        int pionowa;
    };
    const Ramka przy96{6, 29};
    const Ramka przy120{8, 35};
    const Ramka przy144{10, 42};
    const Ramka przy176{11, 52};
    const Ramka przy192{12, 56};
    // A 4K monitor at 200 % right of a 1920x1080 one at 100 %, each less a 40-pixel task bar
    // (80 at 200 %) at its foot; a 1920x1080 laptop at 150 % or 200 % left of the main one.
    const PROSTOKAT_EKRANU glowny{0, 0, 1920, 1040};
    const PROSTOKAT_EKRANU duzy{1920, 0, 3840, 2080};
    const PROSTOKAT_EKRANU laptop{-1920, 0, 1920, 1040};
    struct Przypadek {
        const char* opis;
        unsigned dpi;
        PROSTOKAT_EKRANU proponowany;
        PROSTOKAT_EKRANU obszar;
        Ramka ramka;
        const char* zmienna;
        float skala;
        PROSTOKAT_EKRANU okno;
    };
    // clang-format off
    const Przypadek przypadki[] = {
        // description, dpi, suggested box, work area, frame, ZELVON_SCALE, scale, window
        {"100 % to 200 %: the suggested box", 192, {2000, 100, 1612, 1256}, duzy, przy192,
         nullptr, 2.f, {2000, 100, 1612, 1256}},
        {"200 % back to 100 %", 96, {900, 300, 806, 629}, glowny, przy96,
         nullptr, 1.f, {900, 300, 806, 629}},
        {"100 % to 125 %", 120, {-1500, 200, 1008, 785}, laptop, przy120,
         nullptr, 1.25f, {-1500, 200, 1008, 785}},
        {"100 % to 150 %", 144, {-1500, 50, 1210, 942}, laptop, przy144,
         nullptr, 1.5f, {-1500, 50, 1210, 942}},
        // 1600x1200 and its frame do not fit 1040 pixels, nor 1400x1050: 1.5, as at the start.
        {"a short monitor at 200 %", 192, {-1800, 0, 1612, 1256}, laptop, przy192,
         nullptr, 1.5f, {-1800, 0, 1212, 956}},
        {"overhanging the work area's right and foot", 192, {5000, 1500, 1612, 1256}, duzy, przy192,
         nullptr, 2.f, {5760 - 1612, 2080 - 1256, 1612, 1256}},
        {"overhanging its left and top", 144, {-2000, -30, 1210, 942}, laptop, przy144,
         nullptr, 1.5f, {-1920, 0, 1210, 942}},
        // 176/96 = 1.83: Windows suggests the old window enlarged by that, the game takes 1.75.
        {"rounded to a quarter at 176 dpi", 176, {2000, 100, 1478, 1152}, duzy, przy176,
         nullptr, 1.75f, {2000, 100, 1411, 1102}},
        // ZELVON_SCALE holds the scale on every monitor; only the frame follows the DPI.
        {"ZELVON_SCALE=1 at 200 %", 192, {2000, 100, 1612, 1256}, duzy, przy192,
         "1", 1.f, {2000, 100, 812, 656}},
        {"ZELVON_SCALE=3 larger than the work area", 96, {100, 100, 2406, 1829}, glowny, przy96,
         "3", 3.f, {0, 0, 2406, 1829}},
        {"an unusable ZELVON_SCALE is ignored", 192, {2000, 100, 1612, 1256}, duzy, przy192,
         "9", 2.f, {2000, 100, 1612, 1256}},
    };
    // clang-format on
    for (const Przypadek& p : przypadki) {
        const NOWA_SKALA nowa = po_zmianie_dpi(p.dpi, p.proponowany, p.obszar, p.ramka.pozioma,
                                               p.ramka.pionowa, p.zmienna);
        EXPECT_EQ(nowa.skala, p.skala) << p.opis;
        EXPECT_TRUE(nowa.okno == p.okno)
            << p.opis << ": the window at " << nowa.okno.x << "," << nowa.okno.y << " "
            << nowa.okno.szerokosc << "x" << nowa.okno.wysokosc << ", expected " << p.okno.x << ","
            << p.okno.y << " " << p.okno.szerokosc << "x" << p.okno.wysokosc;
    }
}

}  // namespace
