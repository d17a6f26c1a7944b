// The colour marks: a shape for each colour code, drawn inside its ball when the player asks.
#pragma once
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "kulka.h"

// Whether the balls carry their marks. Off unless the player asks, at start (`znaki_ze_startu`)
// or in the options panel; like the number of colours it lasts for the run and is kept nowhere.
inline bool znaki_kolorow = false;

// The luminance contrast of two colours, from 1 (the same) to 21 (black on white), sRGB
// channels linearised as the usual rule for graphics that carry meaning reads them.
double kontrast(sf::Color a, sf::Color b);

// The mark's colour on a ball of code `kod` (1..7): black or white, whichever stands out more.
sf::Color kolor_znaku(int kod);

// Draws the mark of the ball's code centred in its circle, at the circle's size, so a selected
// ball's mark shrinks and moves with it. Shapes rather than a picture: the window's view scales
// them, and they stay sharp at every scale. Codes outside 1..7 have no mark.
void rysuj_znak(sf::RenderTarget& cel, const KULKA& kulka);

// Marks asked for at start: the word `--znaki` among the arguments, or ZELVON_ZNAKI (`zmienna`,
// null when unset) exactly "1". Any other word is named in one line on stderr and otherwise
// ignored, so a mistyped menu entry still starts the game.
bool znaki_ze_startu(int argc, const char* const* argv, const char* zmienna);
