// KONIEC_SESJI: the ways a desktop ends a program (logout, shutdown, a closed terminal, a lost
// display), each turned into the way out a closed window takes, the score offered on it.
#pragma once
#include <SFML/Window/Window.hpp>

class PLANSZA;

// Lives in main beside the board, from start-up to the end of the loop. While it lives:
// - SIGTERM, SIGHUP and SIGINT only raise a flag, which the loop reads as it reads a Closed event;
//   one the game was started with ignored (nohup, a shell's background job) stays ignored;
// - a lost X connection saves the board's running score and ends the game with status 1 and one
//   line on stderr, without a call into Xlib or the graphics library, which are broken by then;
// - Windows' WM_QUERYENDSESSION is answered TRUE (the game never holds a shutdown up) and
//   WM_ENDSESSION(TRUE) saves the score before it returns, since the process may be ended as
//   soon as it does; the loop then leaves as after a close;
// - Windows' WM_PAINT is noted for the loop, which draws the frame again, and then goes on to the
//   graphics library as before.
// Its destructor, the first thing of the way out, makes the board's last offer of the running
// score (PUNKTY::ostatnia_oferta), before the textures, the fonts and the window go: a display
// lost or a fault while they go then costs nothing. The signals keep their handlers after it.
class KONIEC_SESJI {
public:
    // `okno` is the game's window; a program without one passes none and gets the signals only.
    KONIEC_SESJI(sf::Window* okno, PLANSZA& plansza);
    ~KONIEC_SESJI();
    KONIEC_SESJI(const KONIEC_SESJI&) = delete;
    KONIEC_SESJI& operator=(const KONIEC_SESJI&) = delete;

    // The session asked the game to end: the loop closes the window, as for a Closed event.
    bool nadszedl() const;
    // Windows asked for the window to be painted again (WM_PAINT) since the last call: what it
    // showed may be lost, as on a desktop without composition. Never on other systems.
    bool odmalowanie();
};
