#pragma once
// A stand-in for the desktop's opener (xdg-open), put first on the game's PATH: DOTACJA then
// starts no browser, and a test sees each time the game ran the opener and with what.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "proces.h"

namespace okno {

class Otwieracz {
public:
    enum class Tryb {
        konczy_od_razu,
        // Stays running until pusc() (or its directory goes, or 30 s pass), as a browser
        // would, so a test can look at the running opener and at what the game did with it.
        czeka_na_puszczenie,
    };

    explicit Otwieracz(Tryb tryb = Tryb::konczy_od_razu);
    ~Otwieracz();
    Otwieracz(const Otwieracz&) = delete;
    Otwieracz& operator=(const Otwieracz&) = delete;

    // The game's environment with this opener found first.
    OpcjeGry opcje() const;

    struct Wywolanie {
        pid_t pid = 0;
        int argc = -1;
        std::vector<std::string> argumenty;
    };
    // Every run so far, in the order they started.
    std::vector<Wywolanie> wywolania() const;
    int ile() const;
    // The opener runs in a grandchild of the game, so its record comes a little after the press.
    bool czekaj_na(int wywolan, std::chrono::milliseconds limit = 5s) const;

    // Lets every run held so far, and every later one, end.
    void pusc() const;

private:
    KatalogTymczasowy katalog_{"zelvon-otwieracz"};
};

}  // namespace okno
