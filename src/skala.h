// The window's scale on an X desktop: from its Xft.dpi, the screen's size and ZELVON_SCALE.
#pragma once

// The largest scale the game takes, from the desktop or from ZELVON_SCALE: 3200x2400 pixels.
inline constexpr float najwieksza_skala = 4.f;

// How many of the window's pixels one of the game's 800x600 pixels takes.
// `zasoby`: the X resources as xrdb leaves them in the root window (XResourceManagerString),
// or null. The desktop's scale is their Xft.dpi over 96, 1 with no entry or one below 96,
// rounded to a quarter, then lowered a quarter at a time until the window, with room for a
// title bar and a panel at the desktop's own scale, fits `szerokosc_ekranu` x
// `wysokosc_ekranu`; never below 1. `zmienna`: ZELVON_SCALE's value, or null; a number from 1
// to `najwieksza_skala` is taken as it is instead, anything else is ignored.
float skala_okna(const char* zasoby, unsigned szerokosc_ekranu, unsigned wysokosc_ekranu,
                 const char* zmienna);
