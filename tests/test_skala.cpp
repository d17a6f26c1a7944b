// The window's scale from the desktop's X resources, the screen's size and ZELVON_SCALE.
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

}  // namespace
