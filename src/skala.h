// The window's scale: one rule for the desktop's DPI and the room on the screen, fed by X
// desktops (Xft.dpi) and by Windows (the window's DPI), and ZELVON_SCALE over both.
#pragma once
#include <SFML/Window/WindowHandle.hpp>

#include <optional>
#include <string>

// The largest scale the game takes, from the desktop or from ZELVON_SCALE: 3200x2400 pixels.
inline constexpr float najwieksza_skala = 4.f;

// How many of the window's pixels one of the game's 800x600 pixels takes, the same on every
// system. `dpi`: the desktop's or the window's DPI, 96 at 100 %. The scale is `dpi` over 96, 1
// at 96 or below, rounded to a quarter, then lowered a quarter at a time until the window with
// `zapas_poziomy` x `zapas_pionowy` more pixels round it (its frame, a title bar, a panel) fits
// `szerokosc_obszaru` x `wysokosc_obszaru`; never below 1. `zmienna`: ZELVON_SCALE's value, or
// null; a number from 1 to `najwieksza_skala` is taken as it is instead, anything else is
// ignored.
float skala_dla_dpi(double dpi, double szerokosc_obszaru, double wysokosc_obszaru,
                    double zapas_poziomy, double zapas_pionowy, const char* zmienna);

// A box on the screen in pixels, by its top-left corner and size.
struct PROSTOKAT_EKRANU {
    int x;
    int y;
    int szerokosc;
    int wysokosc;
};
bool operator==(const PROSTOKAT_EKRANU& a, const PROSTOKAT_EKRANU& b);

// Where a window moved to a monitor of another DPI goes, and at what scale.
struct NOWA_SKALA {
    float skala;
    PROSTOKAT_EKRANU okno;  // the whole window, its frame included
};
// The window told its monitor's DPI is now `dpi`, with the box Windows suggests for it: the
// scale by the rule above for the work area of the monitor the box is on, `ramka_pozioma` x
// `ramka_pionowa` being the frame and title bar at that DPI. The window takes the suggested
// box's top-left corner and a client area of exactly 800x600 times the scale; where that would
// overhang the work area it is moved back into it. Where the scale follows the DPI as it did
// before, that is the suggested box itself.
NOWA_SKALA po_zmianie_dpi(unsigned dpi, const PROSTOKAT_EKRANU& proponowany,
                          const PROSTOKAT_EKRANU& obszar_roboczy, int ramka_pozioma,
                          int ramka_pionowa, const char* zmienna);

#if defined(__unix__) && !defined(__APPLE__)
// On an X desktop. `zasoby`: the X resources as xrdb leaves them in the root window
// (XResourceManagerString), or null; their Xft.dpi is the desktop's DPI, 96 with no entry. The
// room round the window is a title bar and a panel above or below it and a frame at its sides,
// at the desktop's own scale, within `szerokosc_ekranu` x `wysokosc_ekranu`.
float skala_okna(const char* zasoby, unsigned szerokosc_ekranu, unsigned wysokosc_ekranu,
                 const char* zmienna);
#endif

// What follows the window's DPI on Windows: at the start, the scale from the window's DPI and
// its monitor's work area, the window resized to it and centred there; later, the WM_DPICHANGED
// Windows sends when the window goes to a monitor of another DPI, heard through the window's
// procedure. Elsewhere the scale comes before the window and this does nothing.
class SLEDZENIE_DPI {
public:
    // `zmienna`: ZELVON_SCALE's value, or null.
    SLEDZENIE_DPI(sf::WindowHandle okno, const char* zmienna);
    ~SLEDZENIE_DPI();
    SLEDZENIE_DPI(const SLEDZENIE_DPI&) = delete;
    SLEDZENIE_DPI& operator=(const SLEDZENIE_DPI&) = delete;

    // The scale the window was given at the start, or none where it was not this object's to give.
    std::optional<float> poczatkowa() const { return poczatkowa_; }
    // A scale the window has taken since the last call, once.
    std::optional<float> nowa_skala();

private:
    std::optional<float> poczatkowa_;
};
