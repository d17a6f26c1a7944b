// Saves records the way the game does, in the working directory, for test_przerwany_zapis.cpp
// to kill midway:
//   zapis_rekordu raz        loads wyniki.dat and offers one more than the 5-colour record;
//                            SIGUSR2 just before marks where the save starts for a tracer
//   zapis_rekordu petla <n>  the same n times over, once "gotowy" is on stdout
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    std::fputs("usage: zapis_rekordu raz | petla <n>\n", stderr);
    return 2;
}
