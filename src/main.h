// The two globals every drawable reads, the game state and the one font, and the states' names.
#pragma once
#include <SFML/Graphics/Font.hpp>

// The values of `stan_gry`. It stays a plain int: the panels only compare it, and only the
// main loop and the side-button commands it runs ever set it.
namespace stany {
constexpr int pomoc = 0;       // the help panel covers the board
constexpr int rozgrywka = 1;   // playing: the board takes left clicks
constexpr int koniec_gry = 2;  // the game-over banner covers the full board
constexpr int opcje = 3;       // the options panel covers the board and takes left clicks
constexpr int rekordy = 4;     // the records table covers the board
}  // namespace stany

// Help until start-up puts the game in play, before the first event or frame.
inline int stan_gry = stany::pomoc;

// Loaded once at start-up from the embedded font data (czcionka.h).
inline sf::Font czcionka;

// How many of the window's pixels one of the game's 800x600 pixels takes (skala.h): 1 but on
// an X desktop that asks programs to scale themselves. Set at start-up before any text is made.
inline float skala = 1.f;
