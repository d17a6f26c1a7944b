// Reading the game from its pixels: cells, balls, panels and the preview.
#include "odczyt.h"

#include <algorithm>

#include "napisy.h"

namespace okno {

Punkt srodek(Guzik guzik) {
    return {50 + 37, 300 + 40 * static_cast<int>(guzik) + 12};
}

Punkt srodek_pola(int r, int c) {
    return {281 + 56 * c, 75 + 56 * r};
}

Punkt punkt_koloru(Punkt srodek) {
    return {srodek.x, srodek.y - 14};
}

int kod_koloru(Kolor kolor) {
    if (kolor == kPole) {
        return 0;
    }
    for (int i = 0; i < 7; ++i) {
        if (kolor == kKolory[static_cast<size_t>(i)]) {
            return i + 1;
        }
    }
    return -1;
}

std::array<int, 81> plansza(const Zrzut& zrzut) {
    std::array<int, 81> kody{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const Punkt p = punkt_koloru(srodek_pola(r, c));
            kody[static_cast<size_t>(9 * r + c)] = kod_koloru(zrzut(p.x, p.y));
        }
    }
    return kody;
}

int ile_kul(const std::array<int, 81>& kody) {
    return static_cast<int>(std::count_if(kody.begin(), kody.end(), [](int k) { return k > 0; }));
}

int pierwsza_kula(const std::array<int, 81>& kody) {
    const auto kula = std::find_if(kody.begin(), kody.end(), [](int k) { return k > 0; });
    return kula == kody.end() ? -1 : static_cast<int>(kula - kody.begin());
}

std::array<int, 3> podglad(const Zrzut& zrzut) {
    return {kod_koloru(zrzut(65, 211)), kod_koloru(zrzut(125, 211)), kod_koloru(zrzut(185, 211))};
}

bool wybrana(const Zrzut& zrzut, int r, int c) {
    // A normal ball is centred on the cell centre with radius 21 and a 2 px rim, so pixels 21.5
    // px right of and below the centre are rim. The selected one (radius 18 at +2,+2) is centred
    // a pixel up and left and ends 20 px out, leaving those pixels to the cell.
    const Punkt s = srodek_pola(r, c);
    const Punkt k = punkt_koloru(s);
    const int kod = kod_koloru(zrzut(k.x, k.y));
    return kod >= 1 && zrzut(s.x + 21, s.y) == kPole && zrzut(s.x, s.y + 21) == kPole;
}

int stan(const Zrzut& zrzut) {
    // Just above the first cell: background while playing, panel under any of the others.
    const Kolor naroznik = zrzut(255, 45);
    if (naroznik == kTlo) {
        return 1;
    }
    if (naroznik != kPanel) {
        return -1;
    }
    bool kratki = true;  // the options' five check boxes have black 4 px frames
    for (int i = 0; i < 5; ++i) {
        kratki = kratki && zrzut(297, 110 + 40 * i) == kCzarny;
    }
    if (kratki) {
        return 3;
    }
    if (porownaj(zrzut, {"Koniec gry!", 50, sf::Text::Regular, 380.f, 240.f}, kPanel).zgodne()) {
        return 2;
    }
    if (porownaj(zrzut, {"REKORDY", 18, sf::Text::Regular, 300.f, 60.f}, kPanel).zgodne()) {
        return 4;
    }
    if (porownaj(zrzut, {"Pomoc", 20, sf::Text::Regular, 260.f, 50.f}, kPanel).zgodne()) {
        return 0;
    }
    return -1;
}

}  // namespace okno
