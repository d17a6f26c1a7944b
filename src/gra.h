// The steps of play that the main loop runs on the board and the preview: the opening of a game,
// the restart and one turn. They never touch the game state: the loop decides what follows.
#pragma once
#include <SFML/Graphics/CircleShape.hpp>

#include "plansza.h"
#include "wylosowane.h"

// Three balls in the colours of one draw; the preview announces a second draw.
void otwarcie_gry(PLANSZA& plansza, WYLOSOWANE& podglad);

// The restart that "RESET" requests: a new game with `liczba_kolorow` colours (the options
// panel's choice). The abandoned game's score is not offered to the records.
void restart(PLANSZA& plansza, WYLOSOWANE& podglad, int liczba_kolorow);

// A left click in the playing state: select, move, lines, new balls. True when the board is
// left with no empty cell, which ends the game.
bool tura(PLANSZA& plansza, WYLOSOWANE& podglad, sf::CircleShape& kursor);
