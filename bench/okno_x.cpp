// The X side of bench/wydajnosc.sh, so the script needs no X tools beyond the server:
//   okno_x mapa TITLE SECONDS   wait for a top-level window titled TITLE to be mapped and
//                               print the moment (CLOCK_REALTIME, ns); exit 1 on time-out
//   okno_x klik TITLE X Y       left click at (X, Y) inside that window, through XTest
//   okno_x piksel TITLE X Y     print the window's pixel at (X, Y) as "R G B"
//   okno_x ruch TITLE SECONDS   move the pointer to and fro across the board for SECONDS, a
//                               step every 1/60 s, as a hand going over it
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A window may be destroyed between listing the root's children and asking about one of them
// (wine creates and drops helper windows while it starts). Xlib's default handler would end the
// program on that BadWindow; the request's own failure is enough to skip the window.
int pomin_blad(Display*, XErrorEvent*) {
    return 0;
}

bool nazwany(Display* ekran, Window okno, const char* tytul) {
    char* nazwa = nullptr;
    if (XFetchName(ekran, okno, &nazwa) == 0 || nazwa == nullptr) {
        return false;
    }
    const bool zgodny = std::strcmp(nazwa, tytul) == 0;
    XFree(nazwa);
    return zgodny;
}

// There is no window manager under the script's Xvfb, so the game's window is a child of the
// root itself.
Window znajdz(Display* ekran, const char* tytul, bool tylko_widoczne) {
    Window korzen_zwrocony;
    Window rodzic;
    Window* dzieci = nullptr;
    unsigned int ile = 0;
    Window znalezione = 0;
    if (XQueryTree(ekran, DefaultRootWindow(ekran), &korzen_zwrocony, &rodzic, &dzieci, &ile) ==
        0) {
        return 0;
    }
    for (unsigned int i = 0; i < ile && znalezione == 0; ++i) {
        XWindowAttributes atrybuty;
        if (!nazwany(ekran, dzieci[i], tytul) ||
            XGetWindowAttributes(ekran, dzieci[i], &atrybuty) == 0) {
            continue;
        }
        if (!tylko_widoczne || atrybuty.map_state == IsViewable) {
            znalezione = dzieci[i];
        }
    }
    if (dzieci != nullptr) {
        XFree(dzieci);
    }
    return znalezione;
}

long long teraz_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Woken by the server's MapNotify rather than polling, so the wait takes no CPU from the
// program being started and adds no polling interval to the figure.
int mapa(Display* ekran, const char* tytul, double sekundy) {
    XSelectInput(ekran, DefaultRootWindow(ekran), SubstructureNotifyMask);
    XSync(ekran, False);
    const long long koniec = teraz_ns() + static_cast<long long>(sekundy * 1e9);
    // The first look catches a window mapped before the selection took effect.
    while (znajdz(ekran, tytul, true) == 0) {
        const long long zostalo_ms = (koniec - teraz_ns()) / 1000000;
        if (zostalo_ms <= 0) {
            std::fprintf(stderr, "okno_x: no window \"%s\" mapped in %.0f s\n", tytul, sekundy);
            return 1;
        }
        if (XPending(ekran) == 0) {
            pollfd gniazdo = {ConnectionNumber(ekran), POLLIN, 0};
            poll(&gniazdo, 1, static_cast<int>(zostalo_ms));
        }
        while (XPending(ekran) > 0) {
            XEvent zdarzenie;
            XNextEvent(ekran, &zdarzenie);
        }
    }
    std::printf("%lld\n", teraz_ns());
    return 0;
}

int klik(Display* ekran, Window okno, int x, int y) {
    int bez_x = 0;
    int bez_y = 0;
    Window dziecko;
    XTranslateCoordinates(ekran, okno, DefaultRootWindow(ekran), x, y, &bez_x, &bez_y, &dziecko);
    XTestFakeMotionEvent(ekran, -1, bez_x, bez_y, CurrentTime);
    XTestFakeButtonEvent(ekran, 1, True, CurrentTime);
    XTestFakeButtonEvent(ekran, 1, False, CurrentTime);
    XSync(ekran, False);
    return 0;
}

// Across the board's middle row and back, down and up its middle column, in steps of 4 of the
// game's pixels: more moves than the game draws frames, as a mouse gives.
int ruch(Display* ekran, Window okno, double sekundy) {
    XWindowAttributes atrybuty;
    if (XGetWindowAttributes(ekran, okno, &atrybuty) == 0) {
        return 1;
    }
    const double skala = atrybuty.width / 800.0;
    int bez_x = 0;
    int bez_y = 0;
    Window dziecko;
    XTranslateCoordinates(ekran, okno, DefaultRootWindow(ekran), 0, 0, &bez_x, &bez_y, &dziecko);
    const long long koniec = teraz_ns() + static_cast<long long>(sekundy * 1e9);
    for (long long krok = 0; teraz_ns() < koniec; ++krok) {
        // 128 steps from 250 to 758 and as many back, then the same down from 40 to 548.
        const long long w_cyklu = krok % 512;
        const long long tam = w_cyklu % 256 < 128 ? w_cyklu % 128 : 127 - w_cyklu % 128;
        const bool poziomo = w_cyklu < 256;
        const double gx = poziomo ? 250 + 4 * tam : 505;
        const double gy = poziomo ? 300 : 40 + 4 * tam;
        XTestFakeMotionEvent(ekran, -1, bez_x + static_cast<int>(gx * skala),
                             bez_y + static_cast<int>(gy * skala), CurrentTime);
        XFlush(ekran);
        const timespec chwila{0, 1000000000L / 60};
        nanosleep(&chwila, nullptr);
    }
    XSync(ekran, False);
    return 0;
}

int piksel(Display* ekran, Window okno, int x, int y) {
    XImage* obraz = XGetImage(ekran, okno, x, y, 1, 1, AllPlanes, ZPixmap);
    if (obraz == nullptr) {
        std::fprintf(stderr, "okno_x: cannot read the window's pixels\n");
        return 1;
    }
    const unsigned long wartosc = XGetPixel(obraz, 0, 0);
    std::printf("%lu %lu %lu\n", (wartosc & obraz->red_mask) >> 16,
                (wartosc & obraz->green_mask) >> 8, wartosc & obraz->blue_mask);
    XDestroyImage(obraz);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string polecenie = argc > 1 ? argv[1] : "";
    const bool dobre = ((polecenie == "mapa" || polecenie == "ruch") && argc == 4) ||
                       ((polecenie == "klik" || polecenie == "piksel") && argc == 5);
    if (!dobre) {
        std::fprintf(stderr,
                     "usage: okno_x mapa TITLE SECONDS | klik TITLE X Y | piksel TITLE X Y | "
                     "ruch TITLE SECONDS\n");
        return 2;
    }
    Display* ekran = XOpenDisplay(nullptr);
    if (ekran == nullptr) {
        std::fprintf(stderr, "okno_x: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(pomin_blad);
    int wynik = 1;
    if (polecenie == "mapa") {
        wynik = mapa(ekran, argv[2], std::atof(argv[3]));
    } else if (const Window okno = znajdz(ekran, argv[2], true); okno == 0) {
        std::fprintf(stderr, "okno_x: no mapped window \"%s\"\n", argv[2]);
    } else if (polecenie == "klik") {
        wynik = klik(ekran, okno, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (polecenie == "ruch") {
        wynik = ruch(ekran, okno, std::atof(argv[3]));
    } else {
        wynik = piksel(ekran, okno, std::atoi(argv[3]), std::atoi(argv[4]));
    }
    XCloseDisplay(ekran);
    return wynik;
}
