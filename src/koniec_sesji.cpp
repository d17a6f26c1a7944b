// How the game hears that its session ends: POSIX signals, a lost X connection, Windows' end of
// session messages; each system's calls side by side.
#include "koniec_sesji.h"

#include <csignal>

#include "plansza.h"
#include "zgodnosc_sfml.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif
#if defined(__unix__) && !defined(__APPLE__)
#include <X11/Xlib.h>
#endif

namespace {

// Raised by a signal handler or the window procedure, read by the loop through nadszedl().
volatile std::sig_atomic_t zakonczona = 0;
// The board whose score a lost display or Windows' end of session saves; none outside the
// object's life.
PLANSZA* plansza_sesji = nullptr;

// The last offer of the running score, on every way out: where this is called the graphics
// library may be past using. Once made, it is not made again.
void zachowaj_wynik() {
    if (plansza_sesji != nullptr) {
        plansza_sesji->punkty.ostatnia_oferta(plansza_sesji->liczba_kolorow);
    }
}

#ifdef _WIN32

HWND okno_sesji = nullptr;
WNDPROC procedura_biblioteki = nullptr;
// Raised by the window procedure on WM_PAINT, read and lowered by odmalowanie().
bool do_odmalowania = false;

// The graphics library owns the window's procedure; these two messages are the only ones it
// never sees, everything else goes to it unchanged.
LRESULT CALLBACK procedura_okna(HWND okno, UINT komunikat, WPARAM w, LPARAM l) {
    if (komunikat == WM_PAINT) {
        do_odmalowania = true;  // the library's default handling still validates the window
    }
    if (komunikat == WM_QUERYENDSESSION) {
        return TRUE;
    }
    if (komunikat == WM_ENDSESSION) {
        if (w != FALSE) {
            zachowaj_wynik();
            zakonczona = 1;
        }
        return 0;
    }
    return CallWindowProcW(procedura_biblioteki, okno, komunikat, w, l);
}

#else

// Only the flag: the save waits for the loop's end, where this object's destructor makes it as on
// any close. SIGKILL, which nothing can catch, finds the old file or the new one whole.
void zapamietaj_sygnal(int) {
    zakonczona = 1;
}

#endif

#if defined(__unix__) && !defined(__APPLE__)

// Xlib calls this once the connection is broken and ends the process when it returns, so the
// score is saved here, and neither Xlib nor the graphics library is called again.
int utracony_ekran(Display*) {
    zachowaj_wynik();
    static const char komunikat[] = "zelvon: the X display went away; the game has ended\n";
    if (::write(STDERR_FILENO, komunikat, sizeof komunikat - 1) < 0) {
        // nowhere left to say it
    }
    ::_exit(1);
}

#endif

}  // namespace

KONIEC_SESJI::KONIEC_SESJI(sf::Window* okno, PLANSZA& plansza) {
    plansza_sesji = &plansza;
#ifdef _WIN32
    if (okno != nullptr) {
        okno_sesji = static_cast<HWND>(uchwyt_okna(*okno));
        procedura_biblioteki = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            okno_sesji, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedura_okna)));
    }
#else
    static_cast<void>(okno);
    struct sigaction obsluga {};
    obsluga.sa_handler = zapamietaj_sygnal;
    sigemptyset(&obsluga.sa_mask);
    // The library's calls go on where a signal cut into them.
    obsluga.sa_flags = SA_RESTART;
    for (int sygnal : {SIGTERM, SIGHUP, SIGINT}) {
        // nohup and a shell's background jobs start the game with some of them ignored, so
        // that the terminal's end or its Ctrl+C leave it running: that stays so.
        struct sigaction zastana {};
        if (sigaction(sygnal, nullptr, &zastana) == 0 && zastana.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(sygnal, &obsluga, nullptr);
    }
#endif
#if defined(__unix__) && !defined(__APPLE__)
    // Xlib keeps one handler for every connection of the process, the graphics library's
    // included. It stays after this object: a display lost while the window is being closed
    // ends the game the same way, with nothing more to save.
    XSetIOErrorHandler(utracony_ekran);
#endif
}

KONIEC_SESJI::~KONIEC_SESJI() {
    // The signals keep their handler: a second signal must not cut into this save, nor end the
    // game by its default action while the rest of it goes.
    zachowaj_wynik();
#ifdef _WIN32
    if (okno_sesji != nullptr && GetWindowLongPtrW(okno_sesji, GWLP_WNDPROC) ==
                                     reinterpret_cast<LONG_PTR>(&procedura_okna)) {
        SetWindowLongPtrW(okno_sesji, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(procedura_biblioteki));
    }
    okno_sesji = nullptr;
#endif
    plansza_sesji = nullptr;
}

bool KONIEC_SESJI::nadszedl() const {
    return zakonczona != 0;
}

bool KONIEC_SESJI::odmalowanie() {
#ifdef _WIN32
    const bool prosba = do_odmalowania;
    do_odmalowania = false;
    return prosba;
#else
    return false;
#endif
}
