// Waits on $DISPLAY for the game's window, checks its title and size, then asks it to close the
// way a window manager's close button does (WM_DELETE_WINDOW).
//   okno_gry <seconds to wait> [WM_CLASS class]
// Exit 0: an 800x600 window titled "Zelvon" (of that class, when one is given) was shown and
// asked to close; 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Neither title property is set on a window at the instant it is created: a window that
// vanishes between two calls would otherwise end the program through the default handler.
int przemilcz_blad(Display*, XErrorEvent*) {
    return 0;
}

std::string tytul(Display* ekran, Window okno) {
    // SFML sets both; the UTF-8 one is what modern desktops show.
    const Atom nazwa_utf8 = XInternAtom(ekran, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(ekran, "UTF8_STRING", False);
    Atom typ = None;
    int format = 0;
    unsigned long ile = 0, zostalo = 0;
    unsigned char* dane = nullptr;
    if (XGetWindowProperty(ekran, okno, nazwa_utf8, 0, 256, False, utf8, &typ, &format, &ile,
                           &zostalo, &dane) == Success &&
        dane != nullptr) {
        std::string wynik(reinterpret_cast<char*>(dane), ile);
        XFree(dane);
        if (!wynik.empty())
            return wynik;
    }
    char* nazwa = nullptr;
    if (XFetchName(ekran, okno, &nazwa) && nazwa != nullptr) {
        std::string wynik(nazwa);
        XFree(nazwa);
        return wynik;
    }
    return {};
}

// The first viewable window titled "Zelvon", searched depth first from `korzen`.
Window znajdz(Display* ekran, Window korzen) {
    Window rodzic = 0, glowny = 0;
    Window* dzieci = nullptr;
    unsigned int ile = 0;
    if (!XQueryTree(ekran, korzen, &glowny, &rodzic, &dzieci, &ile))
        return 0;
    Window wynik = 0;
    for (unsigned int i = 0; i < ile && wynik == 0; ++i) {
        XWindowAttributes atrybuty;
        if (tytul(ekran, dzieci[i]) == "Zelvon" &&
            XGetWindowAttributes(ekran, dzieci[i], &atrybuty) && atrybuty.map_state == IsViewable) {
            wynik = dzieci[i];
        } else {
            wynik = znajdz(ekran, dzieci[i]);
        }
    }
    if (dzieci != nullptr)
        XFree(dzieci);
    return wynik;
}

}  // namespace

int main(int argc, char** argv) {
    const int sekundy = argc == 2 || argc == 3 ? std::atoi(argv[1]) : 0;
    if (sekundy <= 0) {
        std::fprintf(stderr, "usage: okno_gry <seconds to wait> [WM_CLASS class]\n");
        return 2;
    }
    const char* oczekiwana_klasa = argc == 3 ? argv[2] : nullptr;
    Display* ekran = XOpenDisplay(nullptr);
    if (ekran == nullptr) {
        std::fprintf(stderr, "okno_gry: cannot open display '%s'\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(przemilcz_blad);

    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    Window okno = 0;
    while ((okno = znajdz(ekran, DefaultRootWindow(ekran))) == 0) {
        if (std::chrono::steady_clock::now() > koniec) {
            std::fprintf(stderr, "okno_gry: no window titled \"Zelvon\" within %d s\n", sekundy);
            return 1;
        }
        usleep(100 * 1000);
    }

    XWindowAttributes atrybuty;
    XGetWindowAttributes(ekran, okno, &atrybuty);
    std::printf("okno_gry: window 0x%lx \"Zelvon\" %dx%d\n", okno, atrybuty.width, atrybuty.height);
    int wynik = 0;
    if (atrybuty.width != 800 || atrybuty.height != 600) {
        std::fprintf(stderr, "okno_gry: the window is %dx%d, not 800x600\n", atrybuty.width,
                     atrybuty.height);
        wynik = 1;
    }

    // Docks match a running window to its menu entry by the class in WM_CLASS.
    if (oczekiwana_klasa != nullptr) {
        XClassHint klasa{};
        const std::string odczytana =
            XGetClassHint(ekran, okno, &klasa) && klasa.res_class != nullptr ? klasa.res_class : "";
        if (klasa.res_name != nullptr)
            XFree(klasa.res_name);
        if (klasa.res_class != nullptr)
            XFree(klasa.res_class);
        if (odczytana != oczekiwana_klasa) {
            std::fprintf(stderr, "okno_gry: the window's WM_CLASS class is \"%s\", not \"%s\"\n",
                         odczytana.c_str(), oczekiwana_klasa);
            wynik = 1;
        } else {
            std::printf("okno_gry: WM_CLASS class \"%s\"\n", odczytana.c_str());
        }
    }

    // Closing it this way also shows the game answers a desktop's close button.
    const Atom protokoly = XInternAtom(ekran, "WM_PROTOCOLS", False);
    const Atom zamknij = XInternAtom(ekran, "WM_DELETE_WINDOW", False);
    Atom* obslugiwane = nullptr;
    int ile = 0;
    bool zna_zamykanie = false;
    if (XGetWMProtocols(ekran, okno, &obslugiwane, &ile)) {
        for (int i = 0; i < ile; ++i)
            zna_zamykanie = zna_zamykanie || obslugiwane[i] == zamknij;
        XFree(obslugiwane);
    }
    if (!zna_zamykanie) {
        std::fprintf(stderr, "okno_gry: the window does not take WM_DELETE_WINDOW\n");
        wynik = 1;
    }
    XEvent zdarzenie{};
    zdarzenie.xclient.type = ClientMessage;
    zdarzenie.xclient.window = okno;
    zdarzenie.xclient.message_type = protokoly;
    zdarzenie.xclient.format = 32;
    zdarzenie.xclient.data.l[0] = static_cast<long>(zamknij);
    zdarzenie.xclient.data.l[1] = CurrentTime;
    XSendEvent(ekran, okno, False, NoEventMask, &zdarzenie);
    XCloseDisplay(ekran);
    return wynik;
}
