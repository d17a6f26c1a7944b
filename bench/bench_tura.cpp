// What one click costs in the rules, apart from drawing: a whole turn on a mid-game board and
// its two searches, the free path and the line check, each in its worst case.
//
// No scenario here scores, so the boards never offer a record and "wyniki.dat" is left alone
// whatever directory this runs in.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <cstdlib>
#include <vector>

#include "gra.h"
#include "plansza.h"
#include "wylosowane.h"

namespace {

// A scenario that no longer plays out as built (a move refused, a line found) would time
// something else; it fails the whole run so the smoke test notices.
bool zawiodl = false;

void zawiedz(benchmark::State& state, const char* powod) {
    zawiodl = true;
    state.SkipWithError(powod);
}

// Colour (r + 2c) mod 5: cells up to four steps apart along a row, a column or a diagonal
// never share it, so no set of balls in this pattern holds a line, and a window of five
// cells holds at most one ball of each colour.
int kolor_wzoru(int r, int c) {
    return (r + 2 * c) % 5 + 1;
}

// '#' is a ball in the pattern's colour, '.' an empty cell.
void ustaw(PLANSZA& plansza, const char* const (&wiersze)[9]) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            KULKA& kulka = plansza.siatka[r][c];
            kulka.zajeta = wiersze[r][c] == '#';
            kulka.kolor = kulka.zajeta ? kolor_wzoru(r, c) : 0;
            kulka.zmien_kolor();
        }
    }
}

// The click probe as the main loop places it, on the centre of cell (r, c).
sf::CircleShape kursor_na(int r, int c) {
    sf::CircleShape kursor(1.f, 30);
    kursor.setPosition({281.f + 56.f * c, 75.f + 56.f * r});
    return kursor;
}

// 40 balls; the free cells form one region. Between (3,1) and (6,2) the search visits all
// 41 free cells one way and 40 the other, so the turn pays nearly the longest search this
// board allows. Both ends share the pattern colour, so the moved ball keeps the board
// line-free, and three new balls can never complete a line on it.
const char* const srodek_gry[9] = {
    "##.#..###",  //
    "......##.",  //
    "##.##.#..",  //
    ".#.#.....",  //
    "####....#",  //
    ".######.#",  //
    "##.#.#..#",  //
    "##.......",  //
    "####.#.#.",  //
};
constexpr int kulka_r = 3, kulka_c = 1;
constexpr int cel_r = 6, cel_c = 2;

// The cells empty on the board but the move's ends: BM_Tura clears them after each turn.
std::vector<KULKA*> puste_poza_ruchem(PLANSZA& plansza) {
    std::vector<KULKA*> puste;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool koniec_ruchu = (r == kulka_r && c == kulka_c) || (r == cel_r && c == cel_c);
            if (srodek_gry[r][c] == '.' && !koniec_ruchu) {
                puste.push_back(&plansza.siatka[r][c]);
            }
        }
    }
    return puste;
}

// One turn is two clicks: select the ball, then its free target, which moves it, checks the
// lines, brings the three previewed balls and checks again. The ball then goes back the
// same way on the next turn. The three new balls are cleared after each turn by resetting
// the cells that were empty, a few dozen stores timed with the turn (BM_SprzatanieNowych
// prices them alone), which keeps every turn alike without stopping the clock.
void BM_Tura(benchmark::State& state) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    ustaw(plansza, srodek_gry);
    std::srand(1);
    plansza.wylosuj_nowe();
    podglad.zmien_kolory(plansza.wylosowane);
    const std::vector<KULKA*> puste = puste_poza_ruchem(plansza);

    // Clicks and the cell the ball must land on, there and back.
    sf::CircleShape kliki[2][2] = {{kursor_na(kulka_r, kulka_c), kursor_na(cel_r, cel_c)},
                                   {kursor_na(cel_r, cel_c), kursor_na(kulka_r, kulka_c)}};
    KULKA* cele[2] = {&plansza.siatka[cel_r][cel_c], &plansza.siatka[kulka_r][kulka_c]};

    int kierunek = 0;
    bool wszystkie_ruchy = true;
    for (auto _ : state) {
        tura(plansza, podglad, kliki[kierunek][0]);
        tura(plansza, podglad, kliki[kierunek][1]);
        wszystkie_ruchy &= cele[kierunek]->zajeta && !plansza.zaznaczona;
        // A new ball may have landed where the moved one left.
        KULKA* zrodlo = cele[kierunek ^ 1];
        zrodlo->zajeta = false;
        zrodlo->kolor = 0;
        for (KULKA* kulka : puste) {
            kulka->zajeta = false;
            kulka->kolor = 0;
        }
        kierunek ^= 1;
    }
    if (!wszystkie_ruchy || plansza.punkty.wynik != 0 || plansza.ile_wolnych() != 41) {
        zawiedz(state, "a turn did not move the ball as built, or made a line");
    }
    state.SetLabel("select + move + 2 line checks + 3 new balls");
}
BENCHMARK(BM_Tura);

// The clearing that BM_Tura times along with each turn.
void BM_SprzatanieNowych(benchmark::State& state) {
    PLANSZA plansza;
    ustaw(plansza, srodek_gry);
    std::vector<KULKA*> puste = puste_poza_ruchem(plansza);
    puste.push_back(&plansza.siatka[cel_r][cel_c]);
    for (auto _ : state) {
        for (KULKA* kulka : puste) {
            kulka->zajeta = false;
            kulka->kolor = 0;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SprzatanieNowych);

// The free path search with its set-up, in the cases that visit the most cells.
const char* const pusta[9] = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".........", ".........", ".........",
};
// One corridor through every row: from (0,0) the far end (8,8) is the last of 49 cells.
const char* const waz[9] = {
    ".........", "########.", ".........", ".########", ".........",
    "########.", ".........", ".########", ".........",
};
// (8,8) walled in: the search sweeps the 78 cells it can reach and gives up.
const char* const odciety[9] = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".........", "........#", ".......#.",
};

void BM_DrogaWolna(benchmark::State& state) {
    struct Przypadek {
        const char* const (*plansza)[9];
        bool osiagalny;
        const char* nazwa;
    };
    static const Przypadek przypadki[] = {
        {&pusta, true, "empty board, (0,0) to (8,8): last of 81 cells"},
        {&waz, true, "serpentine, (0,0) to (8,8): last of 49 cells"},
        {&odciety, false, "(8,8) walled in: 78 cells, no path"},
    };
    const Przypadek& przypadek = przypadki[state.range(0)];
    PLANSZA plansza;
    ustaw(plansza, *przypadek.plansza);
    // The search starts from a ball, as a move does.
    plansza.siatka[0][0].zajeta = true;
    plansza.siatka[0][0].kolor = 1;

    bool wolna = !przypadek.osiagalny;
    for (auto _ : state) {
        short odwiedzone[11][11];
        plansza.wyczysc_odwiedzone(odwiedzone);
        wolna = plansza.droga_wolna(0, 0, 8, 8, odwiedzone);
        benchmark::DoNotOptimize(wolna);
    }
    if (wolna != przypadek.osiagalny) {
        zawiedz(state, "the path search answered otherwise than the board allows");
    }
    state.SetLabel(przypadek.nazwa);
}
BENCHMARK(BM_DrogaWolna)->DenseRange(0, 2);

// The line check walks every row, column and diagonal in full on a board with no gap.
void BM_Sprawdzanie(benchmark::State& state) {
    PLANSZA plansza;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            plansza.siatka[r][c].zajeta = true;
            plansza.siatka[r][c].kolor = kolor_wzoru(r, c);
        }
    }
    for (auto _ : state) {
        plansza.sprawdzanie();
        benchmark::ClobberMemory();
    }
    if (!plansza.brak_linii || plansza.ile_wolnych() != 0) {
        zawiedz(state, "the line check removed balls from a board without lines");
    }
    state.SetLabel("full board, no line");
}
BENCHMARK(BM_Sprawdzanie);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return zawiodl ? 1 : 0;
}
