// The player's own model of the rules, on a board read from the picture: free paths and lines.
#pragma once
// Kept apart from the window so that the unit tests can hold it against the game's code.
#include <array>

namespace okno {

// The 81 cells row by row, as plansza() reads them: 0 empty, 1..7 a colour; cell (r, c) is
// index 9r+c.
using Kody = std::array<int, 81>;

// Every cell a ball at `z` can reach: orthogonal steps over empty cells, as the game searches.
std::array<bool, 81> osiagalne(const Kody& kody, int z);

struct PoLiniach {
    Kody kody;
    int punkty = 0;  // 0: no line
};
// The game's line check: rows, then columns, then both diagonal directions, each run of five
// or more removed as soon as the scan reaches its end (so of two crossing lines the second
// finds itself cut), each scoring `kolory` + 2 per ball beyond five.
PoLiniach usun_linie(Kody kody, int kolory);

}  // namespace okno
