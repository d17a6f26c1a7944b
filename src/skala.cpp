// The window's scale from the desktop's Xft.dpi, the screen and ZELVON_SCALE.
#include "skala.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace {

// A decimal number with nothing but white space after it, read the same whatever the locale.
std::optional<double> liczba(const std::string& tekst) {
    std::istringstream strumien(tekst);
    strumien.imbue(std::locale::classic());
    double wartosc = 0.;
    if (!(strumien >> wartosc) || !std::isfinite(wartosc)) {
        return std::nullopt;
    }
    strumien >> std::ws;
    if (!strumien.eof()) {
        return std::nullopt;
    }
    return wartosc;
}

// Xft.dpi as Xlib's resource manager finds it, so that "*dpi" and the like count as xrdb's
// other clients read them.
std::optional<double> dpi_pulpitu(const char* zasoby) {
    if (zasoby == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase baza = XrmGetStringDatabase(zasoby);
    if (baza == nullptr) {
        return std::nullopt;
    }
    char* typ = nullptr;
    XrmValue wartosc{};
    std::optional<double> dpi;
    if (XrmGetResource(baza, "Xft.dpi", "Xft.Dpi", &typ, &wartosc) != 0 &&
        wartosc.addr != nullptr) {
        dpi = liczba(std::string(wartosc.addr));
    }
    XrmDestroyDatabase(baza);
    return dpi;
}

}  // namespace

float skala_okna(const char* zasoby, unsigned szerokosc_ekranu, unsigned wysokosc_ekranu,
                 const char* zmienna) {
    if (zmienna != nullptr) {
        const std::optional<double> zadana = liczba(zmienna);
        if (zadana && *zadana >= 1. && *zadana <= najwieksza_skala) {
            return static_cast<float>(*zadana);
        }
    }
    const double dpi = dpi_pulpitu(zasoby).value_or(96.);
    if (!(dpi > 96.)) {
        return 1.f;
    }
    const double pulpit = dpi / 96.;
    double skala = std::min(std::round(pulpit * 4.) / 4., double{najwieksza_skala});
    // A title bar and a panel above or below the window, and a frame at its sides, all drawn
    // at the desktop's own scale: what GNOME, KDE Plasma and Xfce take at 100 % is within this.
    const double zapas_pionowy = 80. * pulpit;
    const double zapas_poziomy = 16. * pulpit;
    while (skala > 1. && (800. * skala + zapas_poziomy > szerokosc_ekranu ||
                          600. * skala + zapas_pionowy > wysokosc_ekranu)) {
        skala -= 0.25;
    }
    return static_cast<float>(std::max(skala, 1.));
}
