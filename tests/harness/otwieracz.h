#pragma once
// A stand-in for what DOTACJA starts, so that it starts no browser and a test sees each time
// the game ran it and with what: for the Linux game the desktop's opener (xdg-open), put first
// on the game's PATH; for the Windows game a stand-in browser (tests/windows/stub_browser.cpp)
// registered as the HTTP handler in the wine prefix's registry.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "proces.h"

namespace okno {

// The Windows game's browser command (HKCR\HTTP\shell\open\command) in the wine prefix: a
// REG_SZ or, with `rozwijane`, a REG_EXPAND_SZ value; none deletes the key. The registry is the
// whole prefix's, so the Windows tests never run side by side (tests/CMakeLists.txt).
void ustaw_polecenie_przegladarki(const std::optional<std::string>& polecenie,
                                  bool rozwijane = false);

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

    // The Windows game's browser command that names this stand-in.
    const std::string& polecenie() const { return polecenie_; }

private:
    void zarejestruj_przegladarke(Tryb tryb);

    KatalogTymczasowy katalog_{"zelvon-otwieracz"};
    std::string polecenie_;
};

}  // namespace okno
