// The window tests' main(): the X server is stopped only after the last test (and after wine, for
// the Windows game), and the program then ends without running static destructors. SFML's (the
// font's textures) would talk to the stopped server, and Xlib ends a program whose server went away
// with status 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "gra_w_oknie.h"
#include "serwer_x.h"

int main(int argc, char** argv) {
    // A line at a time, into CTest's pipe as much as into a terminal: a test that CTest ends at
    // its time-out then shows how far it got, rather than nothing.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int wynik = RUN_ALL_TESTS();
    okno::zatrzymaj_wine();
    okno::SerwerX::zatrzymaj_wspolny();
    std::fflush(nullptr);
    std::_Exit(wynik);
}
