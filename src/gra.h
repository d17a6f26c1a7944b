#pragma once
// The steps of play that the main loop runs on the board and the preview: the opening of
// a game, the restart and one turn. Kept apart from the window so they can be exercised
// and measured without one.
#include <SFML/Graphics/CircleShape.hpp>

#include "guzik.h"
#include "menu_opcji.h"
#include "plansza.h"
#include "wylosowane.h"

// Three balls in the colours of one draw; the preview announces a second draw.
void otwarcie_gry(PLANSZA& plansza, WYLOSOWANE& podglad);

// The restart that "RESET" requests: a new game with the colours chosen in the options.
// The abandoned game's score is not offered to the records.
void restart(PLANSZA& plansza, WYLOSOWANE& podglad, const MENU_OPCJI& opcje, GUZIK& guzik_reset);

// A left click in the playing state: select, move, lines, new balls, game over.
void tura(PLANSZA& plansza, WYLOSOWANE& podglad, sf::CircleShape& kursor);
