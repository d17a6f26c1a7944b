// The player's own model of the rules: free paths and lines, written apart from the game's.
#include "zasady_gracza.h"

#include <cstddef>
#include <vector>

namespace okno {

namespace {

// One run of cells scanned the way the game scans it, removing each run of five or more
// when the scan reaches the cell after it (or the end).
void sprawdz_linie(Kody& kody, int wiersz, int kolumna, int krok_w, int krok_k, int dlugosc,
                   int kolory, int& punkty) {
    int adresy[9] = {};
    int seria = 0;
    int poprzedni = 0;
    const auto wyczysc = [&] {
        if (seria >= 5 && seria <= 9) {
            punkty += kolory + 2 * (seria - 5);
        }
        for (int k = 0; k < seria; ++k) {
            kody[static_cast<size_t>(adresy[k])] = 0;
        }
        seria = 0;
    };
    for (int k = 0; k < dlugosc; ++k) {
        const int pole = 9 * (wiersz + k * krok_w) + kolumna + k * krok_k;
        const int kod = kody[static_cast<size_t>(pole)];
        if (k > 0 && kod == poprzedni) {
            adresy[seria++] = pole;
        } else {
            if (poprzedni != 0 && seria >= 5) {
                wyczysc();
            }
            adresy[0] = pole;
            seria = 1;
        }
        if (k == dlugosc - 1 && kod != 0 && seria >= 5) {
            wyczysc();
        }
        poprzedni = kod;
    }
}

}  // namespace

std::array<bool, 81> osiagalne(const Kody& kody, int z) {
    std::array<bool, 81> byl{};
    std::vector<int> kolejka{z};
    byl[static_cast<size_t>(z)] = true;
    for (size_t i = 0; i < kolejka.size(); ++i) {
        const int r = kolejka[i] / 9;
        const int c = kolejka[i] % 9;
        const int sasiedzi[4][2] = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
        for (const auto& s : sasiedzi) {
            if (s[0] < 0 || s[0] > 8 || s[1] < 0 || s[1] > 8) {
                continue;
            }
            const auto pole = static_cast<size_t>(9 * s[0] + s[1]);
            if (!byl[pole] && kody[pole] == 0) {
                byl[pole] = true;
                kolejka.push_back(static_cast<int>(pole));
            }
        }
    }
    byl[static_cast<size_t>(z)] = false;  // where it stands is no move
    return byl;
}

PoLiniach usun_linie(Kody kody, int kolory) {
    int punkty = 0;
    for (int r = 0; r < 9; ++r) {
        sprawdz_linie(kody, r, 0, 0, 1, 9, kolory, punkty);
    }
    for (int c = 0; c < 9; ++c) {
        sprawdz_linie(kody, 0, c, 1, 0, 9, kolory, punkty);
    }
    for (int s = 4; s <= 8; ++s) {
        sprawdz_linie(kody, 0, s, 1, -1, s + 1, kolory, punkty);
    }
    for (int s = 9; s <= 12; ++s) {
        sprawdz_linie(kody, s - 8, 8, 1, -1, 17 - s, kolory, punkty);
    }
    for (int d = 4; d >= 0; --d) {
        sprawdz_linie(kody, 0, d, 1, 1, 9 - d, kolory, punkty);
    }
    for (int d = 1; d <= 4; ++d) {
        sprawdz_linie(kody, d, 0, 1, 1, 9 - d, kolory, punkty);
    }
    return {kody, punkty};
}

}  // namespace okno
