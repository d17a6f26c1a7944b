#pragma once
// Reading the game from its pixels: where things are drawn and what the colours mean.
#include <array>

#include "zrzut.h"

namespace okno {

inline constexpr Kolor kTlo{133, 121, 142};
inline constexpr Kolor kPanel{107, 156, 124};  // side panel and the panels over the board
inline constexpr Kolor kGuzik{107, 186, 124};  // buttons and the score box
inline constexpr Kolor kPole{100, 100, 100};   // an empty cell, the preview box
inline constexpr Kolor kObwodka{200, 200, 200};
inline constexpr Kolor kCzarny{0, 0, 0};
// Ball colours by code 1..7.
inline constexpr std::array<Kolor, 7> kKolory{{{255, 0, 0},
                                               {0, 255, 0},
                                               {255, 255, 0},
                                               {0, 0, 255},
                                               {0, 255, 255},
                                               {255, 255, 255},
                                               {255, 0, 255}}};

struct Punkt {
    int x = 0;
    int y = 0;
};

// The side buttons, top to bottom; each is 75x25 with its top-left corner at (50, y).
enum class Guzik { reset, wyniki, opcje, latarka, pomoc, dotacja };
Punkt srodek(Guzik guzik);
// The centre of cell (r, c), where its ball is centred too.
Punkt srodek_pola(int r, int c);
// Where a ball centred at `srodek` is read for its colour: 14 px above the centre, inside the
// ball whether selected or not, and outside its colour mark, which reaches 11 px from it.
Punkt punkt_koloru(Punkt srodek);

// 0 for the grey of an empty cell, 1..7 for a ball colour, -1 for anything else.
int kod_koloru(Kolor kolor);
// The 81 cells row by row, each read at its ball's punkt_koloru.
std::array<int, 81> plansza(const Zrzut& zrzut);
// How many cells of a board plansza() read show a ball (a code 1..7).
int ile_kul(const std::array<int, 81>& kody);
// The index of the first of them, row by row; -1 when there is none.
int pierwsza_kula(const std::array<int, 81>& kody);
// The three preview colours, left to right.
std::array<int, 3> podglad(const Zrzut& zrzut);
// Cell (r, c) shows a selected ball: smaller and shifted. Right of and below the centre, a
// normal ball has its black rim where the selected one leaves the grey cell bare.
bool wybrana(const Zrzut& zrzut, int r, int c);
// The game state from what covers the board: 1 playing, 0 help, 2 game over, 3 options,
// 4 records; -1 when the picture fits none (the flashlight on, for instance).
int stan(const Zrzut& zrzut);

}  // namespace okno
