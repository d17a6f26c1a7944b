// The side-panel push button, and the table of the six buttons in the column at the left.
#pragma once
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>

#include "czcionka.h"
#include "zgodnosc_sfml.h"

// Where a side button stands and what it says. The caption offset is counted from the box's
// top-left corner, in pixels for the embedded font.
struct UKLAD_GUZIKA {
    const char* napis;
    int x;
    int y;
    int szerokosc;
    int wysokosc;
    int przesuniecie_x;
    int przesuniecie_y;
};

// The column, in the order its buttons are built: the main loop's five, then "OPCJE", which
// the options panel builds for itself. The boxes stand 40 px apart, so a press hits at most one.
// clang-format off
inline constexpr UKLAD_GUZIKA guziki_boczne[] = {
    // caption        x    y    width height  caption offset
    {N_("LATARKA"),  50, 420,  75,   25,     3,  3},
    {N_("RESET"),    50, 300,  75,   25,     12, 3},
    {N_("WYNIKI"),   50, 340,  75,   25,     11, 3},
    {N_("POMOC"),    50, 460,  75,   25,     10, 3},
    {N_("DOTACJA"),  50, 500,  75,   25,     2,  3},
    {N_("OPCJE"),    50, 380,  75,   25,     12, 3},
};
// clang-format on
inline constexpr int liczba_guzikow_petli = 5;  // the main loop's rows come first
inline constexpr const UKLAD_GUZIKA& guzik_opcji = guziki_boczne[liczba_guzikow_petli];

// A side-panel push button. It only tells whether a press hit it; its owner acts on that.
class GUZIK {
public:
    bool wcisniety;  // the last press tested hit this button
    sf::RectangleShape prostokat;
    sf::Text napis = pusty_tekst();

    GUZIK();
    virtual ~GUZIK();
    GUZIK(const GUZIK&) = delete;
    GUZIK& operator=(const GUZIK&) = delete;

    // Width, height, top-left x and y, 8-bit caption, caption offset x and y.
    void nadaj(int szerokosc, int wysokosc, int x, int y, std::string tekst, int przesuniecie_x,
               int przesuniecie_y);
    // The same from a row of the table.
    void nadaj(const UKLAD_GUZIKA& uklad);
    // The box with its outline is the hit area; the caption never is.
    bool wciskaj(sf::CircleShape kursor);
    void wyswietl(sf::RenderWindow* okno);
};
