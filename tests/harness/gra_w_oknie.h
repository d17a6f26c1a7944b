#pragma once
// The built game running in a real window on the test program's X server, driven with real
// input (XTest) and read back through its pixels (XGetImage).
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proces.h"
#include "serwer_x.h"
#include "zrzut.h"

namespace okno {

enum class Przycisk { lewy = 1, srodkowy = 2, prawy = 3 };

struct OpcjeGry {
    // The game's working directory; a fresh one when none.
    std::optional<std::filesystem::path> katalog;
    // Written as "wyniki.dat" into the working directory before the start.
    std::optional<std::string> wyniki_dat;
    // Added to (or taken from) the game's environment; DISPLAY is set to the test server. The
    // game's scale is the test's alone: ZELVON_SCALE reaches it only from here, and so do the
    // colour marks' ZELVON_ZNAKI.
    Srodowisko srodowisko;
    // Another copy of the game in place of ZELVON_GRA's file (e.g. an installed one), started
    // the same way.
    std::optional<std::filesystem::path> plik;
    // Another X server than the test program's own, for a test that ends it under the game or
    // shows it another screen.
    SerwerX* serwer = nullptr;
    // A window opening partly off the screen is moved onto it, as a window manager would; a
    // test of where the game puts its window leaves it where it is.
    bool na_ekran = true;
    // The game's command-line words, after its file.
    std::vector<std::string> argumenty;
};

// How the game under test is started, from ZELVON_GRA, which CTest sets for each test: words
// split at spaces, first any NAME=VALUE settings for the game's environment, then the program
// and its arguments. The same tests so drive the game, the sanitized build's game and the
// Windows game under wine, e.g. "WINEPREFIX=/tmp/p WINEDEBUG=-all wine /b/zelvon.exe".
struct PolecenieGry {
    Srodowisko srodowisko;
    std::vector<std::string> slowa;  // the program (found on PATH if need be), its arguments
    // The game's own file: the last word.
    const std::string& plik() const { return slowa.back(); }
    // A Windows game, run through a launcher such as wine.
    bool windows() const;
    // How the game's text files end a line.
    const char* koniec_linii() const { return windows() ? "\r\n" : "\n"; }
    // What the test should say about the game it drove.
    std::string opis() const;
};
// Read once; throws std::runtime_error when ZELVON_GRA is unset or has no program.
const PolecenieGry& polecenie_gry();
// The game's command with its environment, to be completed (directory, stderr) and started.
Uruchomienie uruchomienie_gry();
// Another program started the way the game is, through the same launcher and environment but
// in place of the game's file (e.g. "reg add ..." under the same wine prefix); waits for it
// and returns how it ended.
Koniec uruchom_obok_gry(const std::vector<std::string>& argumenty,
                        std::chrono::milliseconds limit = 60s);
// Ends every wine process of the Windows game's prefix, wine's desktop included, which lives on
// the X server of the program that started it and must not outlive this test program's server.
// Nothing for other games or without ZELVON_GRA.
void zatrzymaj_wine();
// The X resources GNOME, KDE Plasma and Xfce leave in the root window at a scale of dpi/96.
std::string zasoby_pulpitu(int dpi);

// How the desktop asks the game for a scale of dpi/96: the Linux game reads Xft.dpi from the X
// server's resources, the Windows game its window's DPI, which wine takes from LogPixels in the
// prefix's registry when it starts. The prefix serves the tests after this one: the setting goes
// with this object, and so does wine, whose desktop then lives on this test's server.
class SkalaPulpitu {
public:
    explicit SkalaPulpitu(SerwerX& serwer) : serwer_(serwer) {}
    ~SkalaPulpitu();
    SkalaPulpitu(const SkalaPulpitu&) = delete;
    SkalaPulpitu& operator=(const SkalaPulpitu&) = delete;

    // For the games started from now on; throws std::runtime_error when wine's reg fails.
    void ustaw(int dpi);

private:
    SerwerX& serwer_;
    bool zmieniona_ = false;
};

// GTEST_SKIP's reason in the tests that make sense for one build only.
#define ZELVON_TYLKO_LINUX(powod)                       \
    if (::okno::polecenie_gry().windows()) {            \
        GTEST_SKIP() << "Linux game only: " << (powod); \
    }
#define ZELVON_TYLKO_WINDOWS(powod)                       \
    if (!::okno::polecenie_gry().windows()) {             \
        GTEST_SKIP() << "Windows game only: " << (powod); \
    }

class GraWOknie {
public:
    // Starts the game in a fresh working directory and returns once its window is mapped and
    // has drawn frames. Throws std::runtime_error (with the game's stderr) when it does not.
    explicit GraWOknie(OpcjeGry opcje = {});
    // A game still running is killed; after a failed test the last picture and the game's
    // stderr are left for a person to look at.
    ~GraWOknie();
    GraWOknie(const GraWOknie&) = delete;
    GraWOknie& operator=(const GraWOknie&) = delete;

    SerwerX& serwer() const { return serwer_; }
    Window okno() const { return okno_; }
    // The window's size in its own pixels, and how many of them one of the game's 800x600
    // pixels takes: 1 but where the test asked the game to scale itself.
    int szerokosc() const { return szerokosc_; }
    int wysokosc() const { return wysokosc_; }
    double skala() const { return szerokosc_ / 800.0; }
    pid_t pid() const { return proces_->pid(); }
    const std::filesystem::path& katalog() const { return katalog_roboczy_; }
    std::string stderr_gry() const;

    // Input, in the window's own pixels. klik() and klawisz() return once frames drawn after
    // the input prove it was handled.
    void ruch(int x, int y);
    void wcisnij(Przycisk przycisk);
    void pusc(Przycisk przycisk);
    void klik(int x, int y, Przycisk przycisk = Przycisk::lewy);
    // A hand moving on through a click: the pointer rests at (x, y), then the press, the
    // release and the move on to (dalej_x, dalej_y) reach the game together, so it reads all
    // three in one go before its next frame. Returns as klik() does.
    void klik_w_biegu(int x, int y, int dalej_x, int dalej_y, Przycisk przycisk = Przycisk::lewy);
    void klawisz(KeySym klawisz);
    // Returns once `ile` frames have reached the screen after every input sent so far; each
    // is asked for as an uncovering of the whole window asks for one.
    void czekaj_na_klatki(int ile = 3);
    // An Expose of the whole window, as the X server sends one it has uncovered.
    void popros_o_klatke();
    // How many frames the game shows over the next `czas` of its own accord, none asked for.
    int klatki_przez(std::chrono::milliseconds czas);

    // Pixels as the window shows them, all of it.
    Zrzut zrzut() const;
    Kolor piksel(int x, int y) const;
    // Polls snapshots until `warunek(zrzut)` holds; false after `limit`.
    template <typename Warunek>
    bool czekaj_na_obraz(Warunek&& warunek, std::chrono::milliseconds limit = 5s) const {
        return czekaj_az([&] { return warunek(zrzut()); }, limit);
    }

    // Frame barrier: LATARKA on, darkness seen, LATARKA off, darkness gone. Every event sent
    // before it has then been handled and drawn. Leaves the flashlight as it found it.
    void bariera();
    bool ciemno() const;  // the flashlight's darkness covers the window

    // Asks the window to close the way a window manager does (WM_DELETE_WINDOW).
    void popros_o_zamkniecie();
    // popros_o_zamkniecie(), then the game's end; throws when it does not end within `limit`.
    Koniec zamknij(std::chrono::milliseconds limit = 10s);
    std::optional<Koniec> czekaj_na_koniec(std::chrono::milliseconds limit);

private:
    void znajdz_okno();
    void przelicz(int x, int y, int& na_x, int& na_y) const;
    [[noreturn]] void porazka(const std::string& co) const;
    // Frames are counted from the DAMAGE reports: the first drops what came before, the second
    // takes the reports waiting now, up to `ile` frames, going on from `klatki` seen until the
    // one at `ostatnia`; given `poproszona`, it asks for the next frame after each report.
    void zacznij_liczyc_klatki();
    int policz_klatki(int ile, int klatki, Time& ostatnia,
                      std::chrono::steady_clock::time_point* poproszona);

    SerwerX& serwer_;
    KatalogTymczasowy katalog_;
    std::filesystem::path katalog_roboczy_;
    std::filesystem::path plik_bledow_;
    std::unique_ptr<Proces> proces_;
    Window okno_ = 0;
    int szerokosc_ = 800;
    int wysokosc_ = 600;
    Damage uszkodzenia_ = 0;
    int zdarzenia_damage_ = 0;
};

}  // namespace okno
