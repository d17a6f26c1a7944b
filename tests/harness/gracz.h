#pragma once
// A player for the window tests: reads the board from the window's pixels, picks a legal move
// by the game's own rules, makes it with two clicks and follows the running score, so a test
// can get a real game to a score, to a refused move or to its end without any way into the
// game but the mouse.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "odczyt.h"
#include "zasady_gracza.h"

namespace okno {

struct Ruch {
    int z = -1;   // the ball's cell
    int na = -1;  // the empty cell it goes to
};

// What a move is for. `punkty`: complete a line if any move does, else build towards one.
// `koniec`: fill the board, making no line when some move avoids it. `bez_linii`: any legal
// move that completes no line, for checks of the plain turn; none when every move makes one.
enum class Zamiar { punkty, koniec, bez_linii };

// A legal move for `zamiar`, ties broken by `los`; none when no ball can move.
std::optional<Ruch> wybierz_ruch(const Kody& kody, int kolory, Zamiar zamiar, std::mt19937& los);

// ---- The score box -------------------------------------------------------------------------

// The score box (its inside, 70x40 at (90,95)) shows exactly `wynik`, pixel for pixel as the
// game's font draws it there. The whole box is compared, so "1" does not pass for "15".
bool pokazuje_wynik(const Zrzut& zrzut, int wynik);
// The number in the score box, tried from `od` to `do_`; none when no number fits.
std::optional<int> odczytaj_wynik(const Zrzut& zrzut, int od = 0, int do_ = 300);

// ---- Playing in the window ------------------------------------------------------------------

// One turn as the picture showed it.
struct Tura {
    Ruch ruch;
    Kody przed{};  // the board before the first click
    std::array<int, 3> podglad_przed{};
    Kody po{};  // the board after the turn; all -1 when it ended the game (the panel covers it)
    std::array<int, 3> podglad_po{};
    bool linia = false;          // the moved ball completed a line
    int punkty = 0;              // points the turn made, new balls' lines included
    int wynik = 0;               // the running score after it
    int stan = 1;                // 1, or 2 when the turn filled the board
    std::vector<int> nowe;       // cells that gained a ball other than the moved one
    std::vector<int> znikniete;  // cells the move's lines or new balls' lines emptied
    // Where the picture contradicts the rules as the player knows them; empty when it does not.
    std::string niezgodnosc;
    Zrzut zrzut;  // the picture after the turn
};

class Gracz {
public:
    // The running score is read from the score box unless given. `ziarno` fixes the player's
    // own choices; the game's layouts stay random.
    explicit Gracz(GraWOknie& gra, std::optional<int> wynik = std::nullopt, int kolory = 5,
                   unsigned ziarno = 7);

    // One move: select the ball, click the target, wait (bounded) until the picture shows the
    // turn, and tell what it did. Throws when no move exists, the game is not in play, or the
    // picture never shows the selection or the move.
    Tura ruch(Zamiar zamiar = Zamiar::punkty);
    // Makes `ruch`, a move already chosen, the same way.
    Tura ruch(const Ruch& ruch);

    // Plays until the running score is at least `minimum` and returns it. A game that ends
    // short of it is restarted with RESET (its score is lost, as RESET loses it). Throws when a
    // turn contradicts the rules or after `limit_ruchow` moves.
    int graj_do_punktow(int minimum = 1, int limit_ruchow = 400);
    // Fills the board (avoiding lines) until the game-over state and returns the final score.
    int graj_do_konca(int limit_ruchow = 200);
    // RESET, and wait for the new game: three balls, score 0.
    void resetuj();

    int wynik() const { return wynik_; }
    int ruchy() const { return ruchy_; }  // moves made so far
    GraWOknie& gra() { return gra_; }

private:
    GraWOknie& gra_;
    int wynik_ = 0;
    int kolory_;
    int ruchy_ = 0;
    std::mt19937 los_;
};

// The same, for a test that needs no more than one call.
Tura ruch_gracza(GraWOknie& gra, Zamiar zamiar = Zamiar::punkty);
int graj_do_punktow(GraWOknie& gra, int minimum = 1);
int graj_do_konca(GraWOknie& gra);

}  // namespace okno
