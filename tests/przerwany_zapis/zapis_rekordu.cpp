// Saves records the way the game does, in the working directory, for test_przerwany_zapis.cpp
// to kill midway:
//   zapis_rekordu raz        loads wyniki.dat and offers one more than the 5-colour record;
//                            SIGUSR2 just before marks where the save starts for a tracer
//   zapis_rekordu petla <n>  the same n times over, once "gotowy" is on stdout
//   zapis_rekordu sygnal     the same save at a game over, with the game's session-end
//                            handling installed: SIGUSR2 before the save, SIGUSR1 after it,
//                            then, as the game's loop, it waits for a signal to end it
//   zapis_rekordu koniec     no game over: SIGUSR2, then as the game's loop it waits for a
//                            signal to end it (printing "gotowy" first), and its way out makes
//                            the last offer, the save; SIGUSR1 after it
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "koniec_sesji.h"
#include "plansza.h"
#include "punkty.h"

int main(int argc, char** argv) {
    PUNKTY punkty;
    if (argc == 2 && std::strcmp(argv[1], "raz") == 0) {
        punkty.wynik = punkty.rekordy[2] + 1;
        // Ignored, so harmless untraced; a tracer still sees it and starts counting there.
        std::signal(SIGUSR2, SIG_IGN);
        std::raise(SIGUSR2);
        punkty.dodaj_wynik(5);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "petla") == 0) {
        const long ile = std::atol(argv[2]);
        std::puts("gotowy");
        std::fflush(stdout);
        for (long i = 0; i < ile; ++i) {
            punkty.wynik = punkty.rekordy[2] + 1;
            punkty.dodaj_wynik(5);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "sygnal") == 0) {
        PLANSZA plansza;
        const KONIEC_SESJI koniec_sesji(nullptr, plansza);
        plansza.punkty.wynik = plansza.punkty.rekordy[2] + 1;
        std::signal(SIGUSR2, SIG_IGN);
        std::signal(SIGUSR1, SIG_IGN);
        std::raise(SIGUSR2);
        plansza.punkty.dodaj_wynik(plansza.liczba_kolorow);
        std::raise(SIGUSR1);
        // The loop's pace; the way out then offers the score once more.
        for (int klatka = 0; !koniec_sesji.nadszedl(); ++klatka) {
            if (klatka == 300) {
                return 3;  // ten seconds and no signal seen
            }
            ::usleep(33000);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "koniec") == 0) {
        // As main holds it: its end is the way out's first step.
        PLANSZA plansza;
        std::optional<KONIEC_SESJI> koniec_sesji;
        koniec_sesji.emplace(nullptr, plansza);
        plansza.punkty.wynik = plansza.punkty.rekordy[2] + 1;
        std::signal(SIGUSR2, SIG_IGN);
        std::signal(SIGUSR1, SIG_IGN);
        std::raise(SIGUSR2);
        std::puts("gotowy");
        std::fflush(stdout);
        for (int klatka = 0; !koniec_sesji->nadszedl(); ++klatka) {
            if (klatka == 300) {
                return 3;
            }
            ::usleep(33000);
        }
        koniec_sesji.reset();
        std::raise(SIGUSR1);
        return 0;
    }
    std::fputs("usage: zapis_rekordu raz | petla <n> | sygnal | koniec\n", stderr);
    return 2;
}
