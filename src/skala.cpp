// The window's scale: the rule every system shares, Xft.dpi read on X desktops, and the window's
// DPI followed on Windows.
#include "skala.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#if defined(__unix__) && !defined(__APPLE__)
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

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

// Where a box of `dlugosc` starting at `poczatek` goes to lie within the area from `od` of
// `miejsce`: as it is if it does, moved back in if not; at the area's start if it is longer.
int w_obszarze(int poczatek, int dlugosc, int od, int miejsce) {
    return std::max(std::min(poczatek, od + miejsce - dlugosc), od);
}

}  // namespace

float skala_dla_dpi(double dpi, double szerokosc_obszaru, double wysokosc_obszaru,
                    double zapas_poziomy, double zapas_pionowy, const char* zmienna) {
    if (zmienna != nullptr) {
        const std::optional<double> zadana = liczba(zmienna);
        if (zadana && *zadana >= 1. && *zadana <= najwieksza_skala) {
            return static_cast<float>(*zadana);
        }
    }
    if (!(dpi > 96.)) {
        return 1.f;
    }
    double skala = std::min(std::round(dpi / 96. * 4.) / 4., double{najwieksza_skala});
    while (skala > 1. && (800. * skala + zapas_poziomy > szerokosc_obszaru ||
                          600. * skala + zapas_pionowy > wysokosc_obszaru)) {
        skala -= 0.25;
    }
    return static_cast<float>(std::max(skala, 1.));
}

bool operator==(const PROSTOKAT_EKRANU& a, const PROSTOKAT_EKRANU& b) {
    return a.x == b.x && a.y == b.y && a.szerokosc == b.szerokosc && a.wysokosc == b.wysokosc;
}

NOWA_SKALA po_zmianie_dpi(unsigned dpi, const PROSTOKAT_EKRANU& proponowany,
                          const PROSTOKAT_EKRANU& obszar_roboczy, int ramka_pozioma,
                          int ramka_pionowa, const char* zmienna) {
    const float skala = skala_dla_dpi(dpi, obszar_roboczy.szerokosc, obszar_roboczy.wysokosc,
                                      ramka_pozioma, ramka_pionowa, zmienna);
    const int szerokosc = static_cast<int>(std::lround(800.f * skala)) + ramka_pozioma;
    const int wysokosc = static_cast<int>(std::lround(600.f * skala)) + ramka_pionowa;
    return {skala,
            {w_obszarze(proponowany.x, szerokosc, obszar_roboczy.x, obszar_roboczy.szerokosc),
             w_obszarze(proponowany.y, wysokosc, obszar_roboczy.y, obszar_roboczy.wysokosc),
             szerokosc, wysokosc}};
}

#if defined(__unix__) && !defined(__APPLE__)

namespace {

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
    const double dpi = dpi_pulpitu(zasoby).value_or(96.);
    // A title bar and a panel above or below the window, and a frame at its sides, all drawn
    // at the desktop's own scale: what GNOME, KDE Plasma and Xfce take at 100 % is within this.
    const double pulpit = dpi / 96.;
    return skala_dla_dpi(dpi, szerokosc_ekranu, wysokosc_ekranu, 16. * pulpit, 80. * pulpit,
                         zmienna);
}

#endif

#ifdef _WIN32

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

// A function of user32 looked up at run time: Windows before 10 lacks the per-monitor ones.
template <typename Funkcja>
Funkcja z_user32(const char* nazwa) {
    HMODULE modul = GetModuleHandleW(L"user32.dll");
    if (modul == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Funkcja>(reinterpret_cast<void*>(GetProcAddress(modul, nazwa)));
}

// The window's DPI; where Windows cannot tell it per window, the system's.
unsigned dpi_okna(HWND okno) {
    using DpiOkna = UINT(WINAPI*)(HWND);
    if (const auto dpi_dla_okna = z_user32<DpiOkna>("GetDpiForWindow")) {
        if (const UINT dpi = dpi_dla_okna(okno); dpi != 0) {
            return dpi;
        }
    }
    HDC ekran = GetDC(nullptr);
    const int dpi = ekran != nullptr ? GetDeviceCaps(ekran, LOGPIXELSX) : 0;
    if (ekran != nullptr) {
        ReleaseDC(nullptr, ekran);
    }
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96u;
}

// How much wider and taller than its client area the window is at `dpi`: its frame and title
// bar, as Windows draws them at that DPI.
SIZE ramka(HWND okno, unsigned dpi) {
    RECT prostokat{0, 0, 0, 0};
    const auto styl = static_cast<DWORD>(GetWindowLongW(okno, GWL_STYLE));
    const auto rozszerzony = static_cast<DWORD>(GetWindowLongW(okno, GWL_EXSTYLE));
    using DopasujDlaDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto dopasuj = z_user32<DopasujDlaDpi>("AdjustWindowRectExForDpi");
    if (dopasuj == nullptr || !dopasuj(&prostokat, styl, FALSE, rozszerzony, dpi)) {
        AdjustWindowRectEx(&prostokat, styl, FALSE, rozszerzony);
    }
    return {prostokat.right - prostokat.left, prostokat.bottom - prostokat.top};
}

// The monitor's work area: the screen less the task bar and whatever docks beside it.
PROSTOKAT_EKRANU obszar_roboczy(HMONITOR monitor) {
    MONITORINFO opis{};
    opis.cbSize = sizeof opis;
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &opis)) {
        RECT pulpit{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &pulpit, 0);
        opis.rcWork = pulpit;
    }
    return {opis.rcWork.left, opis.rcWork.top, opis.rcWork.right - opis.rcWork.left,
            opis.rcWork.bottom - opis.rcWork.top};
}

HWND okno_dpi = nullptr;
WNDPROC procedura_biblioteki = nullptr;
std::optional<std::string> zmienna_dpi;
std::optional<float> czekajaca_skala;

// The graphics library owns the window's procedure; WM_DPICHANGED is the one message it never
// sees, everything else goes to it unchanged.
LRESULT CALLBACK procedura_okna(HWND okno, UINT komunikat, WPARAM w, LPARAM l) {
    if (komunikat != WM_DPICHANGED) {
        return CallWindowProcW(procedura_biblioteki, okno, komunikat, w, l);
    }
    const unsigned dpi = LOWORD(w);
    const RECT* sugerowany = reinterpret_cast<const RECT*>(l);
    const SIZE obwodka = ramka(okno, dpi);
    const NOWA_SKALA nowa =
        po_zmianie_dpi(dpi,
                       {sugerowany->left, sugerowany->top, sugerowany->right - sugerowany->left,
                        sugerowany->bottom - sugerowany->top},
                       obszar_roboczy(MonitorFromRect(sugerowany, MONITOR_DEFAULTTONEAREST)),
                       obwodka.cx, obwodka.cy, zmienna_dpi ? zmienna_dpi->c_str() : nullptr);
    SetWindowPos(okno, nullptr, nowa.okno.x, nowa.okno.y, nowa.okno.szerokosc, nowa.okno.wysokosc,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    czekajaca_skala = nowa.skala;
    return 0;
}

}  // namespace

SLEDZENIE_DPI::SLEDZENIE_DPI(sf::WindowHandle okno, const char* zmienna) {
    HWND uchwyt = static_cast<HWND>(okno);
    if (zmienna != nullptr) {
        zmienna_dpi = zmienna;
    }
    const unsigned dpi = dpi_okna(uchwyt);
    const SIZE obwodka = ramka(uchwyt, dpi);
    const PROSTOKAT_EKRANU obszar =
        obszar_roboczy(MonitorFromWindow(uchwyt, MONITOR_DEFAULTTONEAREST));
    const float skala =
        skala_dla_dpi(dpi, obszar.szerokosc, obszar.wysokosc, obwodka.cx, obwodka.cy, zmienna);
    poczatkowa_ = skala;
    const int szerokosc = static_cast<int>(std::lround(800.f * skala));
    const int wysokosc = static_cast<int>(std::lround(600.f * skala));
    RECT klient{};
    GetClientRect(uchwyt, &klient);
    // At 100 % the window stays where the library opened it.
    if (klient.right - klient.left != szerokosc || klient.bottom - klient.top != wysokosc) {
        const int calosc_x = szerokosc + obwodka.cx;
        const int calosc_y = wysokosc + obwodka.cy;
        SetWindowPos(uchwyt, nullptr,
                     w_obszarze(obszar.x + (obszar.szerokosc - calosc_x) / 2, calosc_x, obszar.x,
                                obszar.szerokosc),
                     w_obszarze(obszar.y + (obszar.wysokosc - calosc_y) / 2, calosc_y, obszar.y,
                                obszar.wysokosc),
                     calosc_x, calosc_y, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    okno_dpi = uchwyt;
    procedura_biblioteki = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(uchwyt, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedura_okna)));
}

SLEDZENIE_DPI::~SLEDZENIE_DPI() {
    if (okno_dpi != nullptr &&
        GetWindowLongPtrW(okno_dpi, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&procedura_okna)) {
        SetWindowLongPtrW(okno_dpi, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedura_biblioteki));
    }
    okno_dpi = nullptr;
}

std::optional<float> SLEDZENIE_DPI::nowa_skala() {
    std::optional<float> skala;
    skala.swap(czekajaca_skala);
    return skala;
}

#else

SLEDZENIE_DPI::SLEDZENIE_DPI(sf::WindowHandle, const char*) {}

SLEDZENIE_DPI::~SLEDZENIE_DPI() = default;

std::optional<float> SLEDZENIE_DPI::nowa_skala() {
    return std::nullopt;
}

#endif
