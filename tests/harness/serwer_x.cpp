// A private Xvfb for the window tests and the one connection used to look and send input.
#include "serwer_x.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace okno {

namespace {

int ostatni_blad_x = 0;

int zapamietaj_blad(Display*, XErrorEvent* blad) {
    ostatni_blad_x = blad->error_code;
    return 0;
}

std::string sciezka_programu(const std::string& nazwa) {
    const char* path = std::getenv("PATH");
    std::string katalogi = path != nullptr ? path : "/usr/bin:/bin";
    katalogi += ":/usr/bin";
    size_t poczatek = 0;
    while (poczatek <= katalogi.size()) {
        size_t koniec = katalogi.find(':', poczatek);
        if (koniec == std::string::npos) {
            koniec = katalogi.size();
        }
        const std::string kandydat = katalogi.substr(poczatek, koniec - poczatek) + "/" + nazwa;
        if (::access(kandydat.c_str(), X_OK) == 0) {
            return kandydat;
        }
        poczatek = koniec + 1;
    }
    throw std::runtime_error(nazwa + " not found; tools/zelvon-dev test installs xvfb");
}

// The display number Xvfb writes once it accepts connections, or nothing after `limit`.
std::optional<std::string> numer_ekranu(int deskryptor, std::chrono::milliseconds limit) {
    std::string odczytane;
    const auto koniec = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(
            koniec - std::chrono::steady_clock::now());
        if (zostalo.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{deskryptor, POLLIN, 0};
        const int gotowe = ::poll(&p, 1, static_cast<int>(zostalo.count()));
        if (gotowe < 0 && errno == EINTR) {
            continue;
        }
        if (gotowe <= 0) {
            return std::nullopt;
        }
        char bufor[32];
        const ssize_t n = ::read(deskryptor, bufor, sizeof bufor);
        if (n <= 0) {
            return std::nullopt;  // the server ended before it was ready
        }
        odczytane.append(bufor, static_cast<size_t>(n));
        const auto nowa_linia = odczytane.find('\n');
        if (nowa_linia != std::string::npos) {
            return odczytane.substr(0, nowa_linia);
        }
    }
}

std::unique_ptr<SerwerX>& wspolny_serwer() {
    static std::unique_ptr<SerwerX> serwer;
    return serwer;
}

}  // namespace

SerwerX::SerwerX(const UstawieniaSerwera& ustawienia)
    : katalog_(std::make_unique<KatalogTymczasowy>("zelvon-xvfb")) {
    int rura[2];
    if (::pipe2(rura, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const auto dziennik = katalog_->sciezka() / "xvfb.log";
    try {
        Uruchomienie jak;
        jak.program = sciezka_programu("Xvfb");
        jak.argumenty = {"-displayfd",     "3",         "-screen", "0",
                         ustawienia.ekran, "-nolisten", "tcp",     "-noreset"};
        jak.wyjscie_bledow = dziennik;
        jak.przekazany_deskryptor = rura[1];
        jak.sygnal_po_smierci_rodzica = SIGTERM;  // removes its lock file and socket
        xvfb_ = std::make_unique<Proces>(jak);
    } catch (...) {
        ::close(rura[0]);
        ::close(rura[1]);
        throw;
    }
    ::close(rura[1]);
    const auto numer = numer_ekranu(rura[0], 30s);
    ::close(rura[0]);
    if (!numer || numer->empty()) {
        xvfb_->zakoncz();
        throw std::runtime_error("Xvfb did not start:\n" + czytaj_plik(dziennik));
    }
    nazwa_ = ":" + *numer;
    ekran_ = XOpenDisplay(nazwa_.c_str());
    if (ekran_ == nullptr) {
        xvfb_->zakoncz();
        throw std::runtime_error("cannot connect to Xvfb at " + nazwa_ + ":\n" +
                                 czytaj_plik(dziennik));
    }
    XSetErrorHandler(zapamietaj_blad);
    int zdarzenia = 0;
    int bledy = 0;
    int wersja = 0;
    int podwersja = 0;
    if (!XTestQueryExtension(ekran_, &zdarzenia, &bledy, &wersja, &podwersja)) {
        throw std::runtime_error("Xvfb at " + nazwa_ + " has no XTEST extension");
    }
    if (ustawienia.zasoby) {
        ustaw_zasoby(*ustawienia.zasoby);
    }
}

void SerwerX::ustaw_zasoby(const std::string& zasoby) {
    // Where xrdb puts them: the first screen's root window, as one Latin-1 string.
    XChangeProperty(ekran_, korzen(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(zasoby.data()),
                    static_cast<int>(zasoby.size()));
    XSync(ekran_, False);
}

SerwerX::~SerwerX() {
    if (ekran_ != nullptr) {
        XCloseDisplay(ekran_);
    }
    if (xvfb_) {
        xvfb_->zakoncz();
    }
}

void SerwerX::zakoncz() {
    if (ekran_ != nullptr) {
        XCloseDisplay(ekran_);
        ekran_ = nullptr;
    }
    if (xvfb_) {
        xvfb_->zakoncz();
    }
}

SerwerX& SerwerX::wspolny() {
    auto& serwer = wspolny_serwer();
    if (!serwer) {
        serwer = std::make_unique<SerwerX>();
        ::setenv("DISPLAY", serwer->nazwa().c_str(), 1);
    }
    return *serwer;
}

void SerwerX::zatrzymaj_wspolny() {
    wspolny_serwer().reset();
}

Window SerwerX::korzen() const {
    return DefaultRootWindow(ekran_);
}

Atom SerwerX::atom(const char* nazwa) const {
    return XInternAtom(ekran_, nazwa, False);
}

std::vector<Window> SerwerX::okna_najwyzsze() const {
    Window korzen_drzewa = 0;
    Window rodzic = 0;
    Window* dzieci = nullptr;
    unsigned ile = 0;
    std::vector<Window> wynik;
    if (XQueryTree(ekran_, korzen(), &korzen_drzewa, &rodzic, &dzieci, &ile) != 0 &&
        dzieci != nullptr) {
        wynik.assign(dzieci, dzieci + ile);
        XFree(dzieci);
    }
    return wynik;
}

std::optional<std::string> SerwerX::nazwa_okna(Window okno) const {
    char* nazwa = nullptr;
    if (XFetchName(ekran_, okno, &nazwa) == 0 || nazwa == nullptr) {
        return std::nullopt;
    }
    std::string wynik = nazwa;
    XFree(nazwa);
    return wynik;
}

std::optional<std::string> SerwerX::napis_utf8(Window okno, const char* wlasnosc) const {
    Atom typ = None;
    int format = 0;
    unsigned long ile = 0;
    unsigned long zostalo = 0;
    unsigned char* dane = nullptr;
    if (XGetWindowProperty(ekran_, okno, atom(wlasnosc), 0, 1024, False, atom("UTF8_STRING"), &typ,
                           &format, &ile, &zostalo, &dane) != Success ||
        dane == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> wynik;
    if (typ == atom("UTF8_STRING") && format == 8) {
        wynik = std::string(reinterpret_cast<const char*>(dane), ile);
    }
    XFree(dane);
    return wynik;
}

std::optional<long> SerwerX::pid_okna(Window okno) const {
    Atom typ = None;
    int format = 0;
    unsigned long ile = 0;
    unsigned long zostalo = 0;
    unsigned char* dane = nullptr;
    if (XGetWindowProperty(ekran_, okno, atom("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &typ,
                           &format, &ile, &zostalo, &dane) != Success ||
        dane == nullptr) {
        return std::nullopt;
    }
    std::optional<long> wynik;
    if (typ == XA_CARDINAL && format == 32 && ile == 1) {
        wynik = *reinterpret_cast<const long*>(dane);  // format 32 comes as long
    }
    XFree(dane);
    return wynik;
}

std::optional<std::vector<long>> SerwerX::liczby(Window okno, const char* wlasnosc) const {
    Atom typ = None;
    int format = 0;
    unsigned long ile = 0;
    unsigned long zostalo = 0;
    unsigned char* dane = nullptr;
    // Long enough for a window's icons (_NET_WM_ICON), read whole in one request.
    constexpr long kNajwiecej = 1 << 20;
    if (XGetWindowProperty(ekran_, okno, atom(wlasnosc), 0, kNajwiecej, False, AnyPropertyType,
                           &typ, &format, &ile, &zostalo, &dane) != Success ||
        dane == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<long>> wynik;
    if (typ != None && format == 32) {
        const long* poczatek = reinterpret_cast<const long*>(dane);
        wynik = std::vector<long>(poczatek, poczatek + ile);
    }
    XFree(dane);
    return wynik;
}

int SerwerX::ostatni_blad() const {
    if (ekran_ == nullptr) {
        return 0;
    }
    XSync(ekran_, False);
    const int blad = ostatni_blad_x;
    ostatni_blad_x = 0;
    return blad;
}

}  // namespace okno
