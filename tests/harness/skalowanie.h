// A scaled window's pictures: brought back to the game's 800x600, compared with the game's own,
// and the flashlight's darkness enlarged with it. They go over every pixel of a big window at
// each look, so this file is built optimised, unlike the rest of the tests.
#pragma once
#include <string>
#include <vector>

#include "zrzut.h"

namespace okno {

// The picture shrunk to `szerokosc` x `wysokosc`, each new pixel the average of the area of the
// old ones it covers, parts of pixels included where the ratio is not whole.
Zrzut pomniejsz(const Zrzut& zrzut, int szerokosc, int wysokosc);

struct Roznice {
    int ile = 0;           // pixels differing by more than the threshold in some channel
    std::string pierwsze;  // the first few, for a failure message
};
// Two pictures of one size compared pixel by pixel, but for those `pominiete` marks (one flag a
// pixel, row by row).
Roznice roznice(const Zrzut& a, const Zrzut& b, const std::vector<bool>& pominiete, int prog);

// The window under the flashlight with the pointer last moved to the window's pixel (mx, my),
// against `jasny`, the same picture without it, at a scale of `skala`: how many pixels do not
// fit. The darkness, `skala` times its size, lies with its top-left corner 820 and 580 game
// pixels left of and above the game's point under the pointer. Enlarged, a window pixel takes
// one image pixel's darkness or, where it falls on their border, a neighbour's, so any of the
// nine round it is allowed; a few game pixels further the disc's edge no longer fits.
int nie_pasuje_do_latarki(const Zrzut& ciemny, const Zrzut& jasny, double skala, int mx, int my);

}  // namespace okno
