#pragma once
// The two globals every drawable reads: the game state and the one font.
#include <SFML/Graphics/Font.hpp>

// 0 help, 1 playing, 2 game over, 3 options, 4 records.
inline int stan_gry = 0;

// Loaded once at start-up from the embedded font data (czcionka.h).
inline sf::Font czcionka;
