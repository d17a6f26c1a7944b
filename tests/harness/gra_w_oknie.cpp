// Before any X header: Xlib's macros (None, Bool, Status) break gtest's templates.
#include <gtest/gtest.h>

#include "gra_w_oknie.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace okno {

namespace {

// Where the bits of one colour channel sit in a pixel value, and how to scale them to 8 bits:
// worked out once for an image, since every test reads whole windows many times over.
struct Kanal {
    int przesuniecie = 0;
    unsigned long najwieksza = 0;  // the channel's largest value; 0 when the mask is empty

    explicit Kanal(unsigned long maska) {
        if (maska == 0) {
            return;
        }
        while (((maska >> przesuniecie) & 1) == 0) {
            ++przesuniecie;
        }
        najwieksza = maska >> przesuniecie;
    }
    std::uint8_t operator()(unsigned long piksel) const {
        if (najwieksza == 0) {
            return 0;
        }
        return static_cast<std::uint8_t>(((piksel >> przesuniecie) & najwieksza) * 255 /
                                         najwieksza);
    }
};

Zrzut odczytaj(Display* ekran, Window okno, int x, int y, int szerokosc, int wysokosc) {
    XImage* obraz = XGetImage(ekran, okno, x, y, static_cast<unsigned>(szerokosc),
                              static_cast<unsigned>(wysokosc), AllPlanes, ZPixmap);
    if (obraz == nullptr) {
        throw std::runtime_error("XGetImage failed: the window is gone or not viewable");
    }
    const Kanal r(obraz->red_mask);
    const Kanal g(obraz->green_mask);
    const Kanal b(obraz->blue_mask);
    // The usual server's 32-bit pixels with 8-bit channels, in this machine's byte order, are
    // read straight from the image; any other layout goes through Xlib.
    const std::uint32_t jeden = 1;
    std::uint8_t pierwszy = 0;
    std::memcpy(&pierwszy, &jeden, 1);
    const int kolejnosc = pierwszy == 1 ? LSBFirst : MSBFirst;
    const bool proste = obraz->bits_per_pixel == 32 && obraz->byte_order == kolejnosc &&
                        r.najwieksza == 255 && g.najwieksza == 255 && b.najwieksza == 255;
    Zrzut zrzut(szerokosc, wysokosc);
    std::uint8_t* cel = zrzut.rgb_do_zapisu();
    for (int j = 0; j < wysokosc; ++j) {
        const char* wiersz = obraz->data + static_cast<std::ptrdiff_t>(j) * obraz->bytes_per_line;
        for (int i = 0; i < szerokosc; ++i) {
            if (proste) {
                std::uint32_t p = 0;
                std::memcpy(&p, wiersz + 4 * i, 4);
                *cel++ = static_cast<std::uint8_t>(p >> r.przesuniecie);
                *cel++ = static_cast<std::uint8_t>(p >> g.przesuniecie);
                *cel++ = static_cast<std::uint8_t>(p >> b.przesuniecie);
            } else {
                const unsigned long p = XGetPixel(obraz, i, j);
                *cel++ = r(p);
                *cel++ = g(p);
                *cel++ = b(p);
            }
        }
    }
    XDestroyImage(obraz);
    return zrzut;
}

}  // namespace

namespace {

std::string na_path(const std::string& nazwa) {
    if (nazwa.find('/') != std::string::npos) {
        return std::filesystem::absolute(nazwa).string();  // the game starts elsewhere
    }
    const char* path = std::getenv("PATH");
    std::istringstream katalogi(path != nullptr ? path : "/usr/bin:/bin");
    std::string katalog;
    while (std::getline(katalogi, katalog, ':')) {
        const std::string kandydat = (katalog.empty() ? "." : katalog) + "/" + nazwa;
        if (::access(kandydat.c_str(), X_OK) == 0) {
            return kandydat;
        }
    }
    throw std::runtime_error("ZELVON_GRA: " + nazwa + " is not on PATH");
}

PolecenieGry wczytaj_polecenie() {
    const char* zmienna = std::getenv("ZELVON_GRA");
    if (zmienna == nullptr || *zmienna == '\0') {
        throw std::runtime_error(
            "ZELVON_GRA is not set: it names the game to test (ctest sets it for each test)");
    }
    PolecenieGry polecenie;
    std::istringstream slowa(zmienna);
    std::string slowo;
    while (slowa >> slowo) {
        const auto rowne = slowo.find('=');
        if (polecenie.slowa.empty() && rowne != std::string::npos && rowne > 0) {
            polecenie.srodowisko.ustaw.push_back({slowo.substr(0, rowne), slowo.substr(rowne + 1)});
        } else {
            polecenie.slowa.push_back(slowo);
        }
    }
    if (polecenie.slowa.empty()) {
        throw std::runtime_error(std::string("ZELVON_GRA names no program: ") + zmienna);
    }
    polecenie.slowa.front() = na_path(polecenie.slowa.front());
    return polecenie;
}

}  // namespace

void zatrzymaj_wine() {
    const char* zmienna = std::getenv("ZELVON_GRA");
    if (zmienna == nullptr || *zmienna == '\0' || !polecenie_gry().windows()) {
        return;
    }
    for (const char* krok : {"-k", "-w"}) {
        Uruchomienie jak;
        jak.srodowisko = polecenie_gry().srodowisko;
        jak.program = na_path("wineserver");
        jak.argumenty = {krok};
        Proces(jak).czekaj(30s);
    }
}

bool PolecenieGry::windows() const {
    const std::string& p = plik();
    return p.size() > 4 && p.compare(p.size() - 4, 4, ".exe") == 0;
}

std::string PolecenieGry::opis() const {
    std::string tekst;
    for (const auto& [nazwa, wartosc] : srodowisko.ustaw) {
        tekst += nazwa + "=" + wartosc + " ";
    }
    for (const auto& s : slowa) {
        tekst += s + (&s == &slowa.back() ? "" : " ");
    }
    return tekst;
}

const PolecenieGry& polecenie_gry() {
    static const PolecenieGry polecenie = wczytaj_polecenie();
    return polecenie;
}

Uruchomienie uruchomienie_gry() {
    const PolecenieGry& polecenie = polecenie_gry();
    Uruchomienie jak;
    jak.program = polecenie.slowa.front();
    jak.argumenty.assign(polecenie.slowa.begin() + 1, polecenie.slowa.end());
    jak.srodowisko = polecenie.srodowisko;
    return jak;
}

Koniec uruchom_obok_gry(const std::vector<std::string>& argumenty,
                        std::chrono::milliseconds limit) {
    const PolecenieGry& polecenie = polecenie_gry();
    Uruchomienie jak;
    jak.srodowisko = polecenie.srodowisko;
    // Whatever it starts for good (wine's desktop) then lives on this program's X server too.
    jak.srodowisko.ustaw.push_back({"DISPLAY", SerwerX::wspolny().nazwa()});
    std::vector<std::string> slowa(polecenie.slowa.begin(), polecenie.slowa.end() - 1);
    slowa.insert(slowa.end(), argumenty.begin(), argumenty.end());
    jak.program = na_path(slowa.front());
    jak.argumenty.assign(slowa.begin() + 1, slowa.end());
    Proces proces(jak);
    if (auto koniec = proces.czekaj(limit)) {
        return *koniec;
    }
    throw std::runtime_error(jak.program + " " + argumenty.front() + " did not end in time");
}

std::string zasoby_pulpitu(int dpi) {
    return "Xcursor.size:\t" + std::to_string(dpi / 4) + "\nXft.antialias:\t1\nXft.dpi:\t" +
           std::to_string(dpi) + "\nXft.hinting:\t1\nXft.hintstyle:\thintslight\n";
}

namespace {

const char kKluczPulpitu[] = "HKCU\\Control Panel\\Desktop";

}  // namespace

SkalaPulpitu::~SkalaPulpitu() {
    if (!zmieniona_) {
        return;
    }
    try {
        zatrzymaj_wine();
        uruchom_obok_gry({"reg", "delete", kKluczPulpitu, "/v", "LogPixels", "/f"});
    } catch (const std::exception& e) {
        ADD_FAILURE() << "LogPixels stays in the wine prefix: " << e.what();
    }
    zatrzymaj_wine();
}

void SkalaPulpitu::ustaw(int dpi) {
    if (!polecenie_gry().windows()) {
        serwer_.ustaw_zasoby(zasoby_pulpitu(dpi));
        return;
    }
    zatrzymaj_wine();
    zmieniona_ = true;
    const Koniec koniec = uruchom_obok_gry({"reg", "add", kKluczPulpitu, "/v", "LogPixels", "/t",
                                            "REG_DWORD", "/d", std::to_string(dpi), "/f"});
    if (!koniec.normalny() || koniec.kod() != 0) {
        throw std::runtime_error("wine reg add LogPixels " + std::to_string(dpi) + ": " +
                                 koniec.opis());
    }
    zatrzymaj_wine();  // read when wine starts
}

namespace {

// Windows of the games a test drives at this moment: a second game on the same server must
// not take the first one's window for its own, even where no window names its process.
std::vector<Window>& okna_gier() {
    static std::vector<Window> okna;
    return okna;
}

}  // namespace

GraWOknie::GraWOknie(OpcjeGry opcje)
    : serwer_(opcje.serwer != nullptr ? *opcje.serwer : SerwerX::wspolny()),
      katalog_("zelvon-gra"),
      katalog_roboczy_(opcje.katalog.value_or(katalog_.sciezka() / "praca")),
      plik_bledow_(katalog_.sciezka() / "stderr.txt") {
    std::filesystem::create_directories(katalog_roboczy_);
    if (opcje.wyniki_dat) {
        pisz_plik(katalog_roboczy_ / "wyniki.dat", *opcje.wyniki_dat);
    }
    Uruchomienie jak = uruchomienie_gry();
    if (opcje.plik) {
        (jak.argumenty.empty() ? jak.program : jak.argumenty.back()) = opcje.plik->string();
    }
    jak.argumenty.insert(jak.argumenty.end(), opcje.argumenty.begin(), opcje.argumenty.end());
    jak.srodowisko.ustaw.push_back({"DISPLAY", serwer_.nazwa()});
    jak.srodowisko.ustaw.insert(jak.srodowisko.ustaw.end(), opcje.srodowisko.ustaw.begin(),
                                opcje.srodowisko.ustaw.end());
    jak.srodowisko.usun = opcje.srodowisko.usun;
    for (const char* wlasna : {"ZELVON_SCALE", "ZELVON_ZNAKI"}) {
        if (std::none_of(opcje.srodowisko.ustaw.begin(), opcje.srodowisko.ustaw.end(),
                         [&](const auto& zmienna) { return zmienna.first == wlasna; })) {
            jak.srodowisko.usun.push_back(wlasna);
        }
    }
    // The game's language is the test's alone, as its scale is: what the test names reaches the
    // game, and nothing of the caller's. Where it names none, the Linux game gets the C locale
    // and the Windows game, whose UI language wine takes from the machine's locale, LANGUAGE=pl:
    // every picture is then the Polish one. (Wine's own locale, LANG, is left to the caller.)
    bool jezyk_nazwany = false;
    for (const char* zmienna : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::any_of(opcje.srodowisko.ustaw.begin(), opcje.srodowisko.ustaw.end(),
                        [&](const auto& z) { return z.first == zmienna; })) {
            jezyk_nazwany = true;
        } else if (!polecenie_gry().windows() || std::string(zmienna) == "LANGUAGE") {
            jak.srodowisko.usun.push_back(zmienna);
        }
    }
    if (!jezyk_nazwany) {
        jak.srodowisko.ustaw.push_back(polecenie_gry().windows()
                                           ? std::pair<std::string, std::string>{"LANGUAGE", "pl"}
                                           : std::pair<std::string, std::string>{"LANG", "C"});
        const std::string zmienna = jak.srodowisko.ustaw.back().first;
        jak.srodowisko.usun.erase(
            std::remove(jak.srodowisko.usun.begin(), jak.srodowisko.usun.end(), zmienna),
            jak.srodowisko.usun.end());
    }
    jak.katalog = katalog_roboczy_;
    jak.wyjscie_bledow = plik_bledow_;
    proces_ = std::make_unique<Proces>(jak);

    znajdz_okno();
    Display* ekran = serwer_.polaczenie();
    int bledy = 0;
    if (!XDamageQueryExtension(ekran, &zdarzenia_damage_, &bledy)) {
        porazka("the X server has no DAMAGE extension");
    }
    uszkodzenia_ = XDamageCreate(ekran, okno_, XDamageReportNonEmpty);
    const bool widoczne = czekaj_az(
        [&] {
            XWindowAttributes atrybuty{};
            return XGetWindowAttributes(ekran, okno_, &atrybuty) != 0 &&
                   atrybuty.map_state == IsViewable;
        },
        20s);
    if (!widoczne) {
        porazka("the window was never mapped");
    }
    // The Windows game sizes its window for the monitor's DPI once it is open, before its first
    // frame: the size it draws at is known only then.
    if (polecenie_gry().windows()) {
        czekaj_na_klatki(2);
    }
    XWindowAttributes atrybuty{};
    if (XGetWindowAttributes(ekran, okno_, &atrybuty) == 0) {
        porazka("the window's size cannot be read");
    }
    szerokosc_ = atrybuty.width;
    wysokosc_ = atrybuty.height;
    // What a window manager does for a new window. Pixels can only be read from the part of
    // a window that is on the screen, and the game may place itself partly off it.
    // The game may still be placing itself as it opens (SFML 2.5 moves a new window to the
    // middle itself), so what is waited for is a window on the screen, wherever it ends up.
    const auto na_ekranie = [&] {
        int x = 0;
        int y = 0;
        przelicz(0, 0, x, y);
        return x >= 0 && y >= 0 && x + szerokosc_ <= DisplayWidth(ekran, DefaultScreen(ekran)) &&
               y + wysokosc_ <= DisplayHeight(ekran, DefaultScreen(ekran));
    };
    if (opcje.na_ekran && !na_ekranie()) {
        XMoveWindow(ekran, okno_, 0, 0);
        if (!czekaj_az(na_ekranie, 10s)) {
            porazka("the window could not be moved onto the screen");
        }
    }
    // Keys then reach the game wherever the pointer is.
    XSetInputFocus(ekran, okno_, RevertToParent, CurrentTime);
    czekaj_na_klatki(2);
    if (!czekaj_az([&] { return piksel(5, 5) == Kolor{133, 121, 142}; }, 10s)) {
        porazka("the window does not show the game's background");
    }
}

GraWOknie::~GraWOknie() {
    try {
        const bool dziala = proces_->dziala() && serwer_.polaczenie() != nullptr;
        if (::testing::Test::HasFailure()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string nazwa = test != nullptr
                                    ? std::string(test->test_suite_name()) + "." + test->name()
                                    : std::string("okno");
            // A parameterized test's names hold slashes, which would name missing directories.
            std::replace(nazwa.begin(), nazwa.end(), '/', '_');
            const auto obraz = std::filesystem::temp_directory_path() /
                               ("zelvon-okno-" + nazwa + "-" + std::to_string(::getpid()) + ".png");
            if (dziala && zrzut().zapisz_png(obraz)) {
                std::cerr << "[okno] last picture of the window: " << obraz << "\n";
            }
            std::cerr << "[okno] game's stderr:\n" << stderr_gry() << "[okno] end of stderr\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "[okno] " << e.what() << "\n";
    }
    if (uszkodzenia_ != 0 && proces_->dziala() && serwer_.polaczenie() != nullptr) {
        XDamageDestroy(serwer_.polaczenie(), uszkodzenia_);
    }
    proces_->zabij();
    serwer_.ostatni_blad();  // errors about the vanished window are no news
    okna_gier().erase(std::remove(okna_gier().begin(), okna_gier().end(), okno_),
                      okna_gier().end());
}

std::string GraWOknie::stderr_gry() const {
    return czytaj_plik(plik_bledow_);
}

void GraWOknie::porazka(const std::string& co) const {
    std::string komunikat = "zelvon: " + co;
    if (auto koniec = proces_->czekaj(0ms)) {
        komunikat += " (the game ended: " + koniec->opis() + ")";
    }
    throw std::runtime_error(komunikat + "; its stderr:\n" + stderr_gry());
}

void GraWOknie::znajdz_okno() {
    const bool jest = czekaj_az(
        [&] {
            if (!proces_->dziala()) {
                return true;
            }
            for (Window kandydat : serwer_.okna_najwyzsze()) {
                const auto pid = serwer_.pid_okna(kandydat);
                if (serwer_.nazwa_okna(kandydat) == std::optional<std::string>("Zelvon") &&
                    (!pid || *pid == proces_->pid()) &&
                    std::find(okna_gier().begin(), okna_gier().end(), kandydat) ==
                        okna_gier().end()) {
                    okno_ = kandydat;
                    okna_gier().push_back(okno_);
                    return true;
                }
            }
            return false;
        },
        30s);
    serwer_.ostatni_blad();
    if (!jest || okno_ == 0) {
        porazka("no top-level window named \"Zelvon\" appeared");
    }
}

void GraWOknie::przelicz(int x, int y, int& na_x, int& na_y) const {
    Window dziecko = 0;
    if (!XTranslateCoordinates(serwer_.polaczenie(), okno_, serwer_.korzen(), x, y, &na_x, &na_y,
                               &dziecko)) {
        porazka("cannot place a point of the window on the screen");
    }
}

void GraWOknie::ruch(int x, int y) {
    int ex = 0;
    int ey = 0;
    przelicz(x, y, ex, ey);
    XTestFakeMotionEvent(serwer_.polaczenie(), -1, ex, ey, CurrentTime);
    XSync(serwer_.polaczenie(), False);
}

void GraWOknie::wcisnij(Przycisk przycisk) {
    XTestFakeButtonEvent(serwer_.polaczenie(), static_cast<unsigned>(przycisk), True, CurrentTime);
    XSync(serwer_.polaczenie(), False);
}

void GraWOknie::pusc(Przycisk przycisk) {
    XTestFakeButtonEvent(serwer_.polaczenie(), static_cast<unsigned>(przycisk), False, CurrentTime);
    XSync(serwer_.polaczenie(), False);
}

void GraWOknie::klik(int x, int y, Przycisk przycisk) {
    ruch(x, y);
    wcisnij(przycisk);
    pusc(przycisk);
    czekaj_na_klatki();
}

void GraWOknie::klik_w_biegu(int x, int y, int dalej_x, int dalej_y, Przycisk przycisk) {
    ruch(x, y);
    czekaj_na_klatki();
    int ex = 0;
    int ey = 0;
    przelicz(dalej_x, dalej_y, ex, ey);  // a round trip of its own: not between the three
    Display* ekran = serwer_.polaczenie();
    const auto numer = static_cast<unsigned>(przycisk);
    // One write, taken by the server under a grab: no request of the game's is served between
    // the three, so whatever it asks about the pointer once it has the press, it learns where
    // the move left it, as it would after a slow frame.
    XGrabServer(ekran);
    XTestFakeButtonEvent(ekran, numer, True, CurrentTime);
    XTestFakeButtonEvent(ekran, numer, False, CurrentTime);
    XTestFakeMotionEvent(ekran, -1, ex, ey, CurrentTime);
    XUngrabServer(ekran);
    XSync(ekran, False);
    czekaj_na_klatki();
}

void GraWOknie::klawisz(KeySym klawisz) {
    Display* ekran = serwer_.polaczenie();
    const KeyCode kod = XKeysymToKeycode(ekran, klawisz);
    if (kod == 0) {
        throw std::runtime_error("no key on the test server's keyboard makes keysym " +
                                 std::to_string(klawisz));
    }
    XTestFakeKeyEvent(ekran, kod, True, CurrentTime);
    XTestFakeKeyEvent(ekran, kod, False, CurrentTime);
    XSync(ekran, False);
    czekaj_na_klatki();
}

void GraWOknie::popros_o_klatke() {
    // What the X server sends a window it has uncovered; the game draws no frame but for a
    // change, and one that may have lost its picture is one.
    Display* ekran = serwer_.polaczenie();
    XEvent odsloniecie{};
    odsloniecie.xexpose.type = Expose;
    odsloniecie.xexpose.window = okno_;
    odsloniecie.xexpose.width = szerokosc_;
    odsloniecie.xexpose.height = wysokosc_;
    XSendEvent(ekran, okno_, False, ExposureMask, &odsloniecie);
    XFlush(ekran);
}

void GraWOknie::zacznij_liczyc_klatki() {
    Display* ekran = serwer_.polaczenie();
    XSync(ekran, False);
    XEvent zdarzenie;
    while (XPending(ekran) > 0) {
        XNextEvent(ekran, &zdarzenie);
    }
    XDamageSubtract(ekran, uszkodzenia_, None, None);
    XSync(ekran, False);
}

int GraWOknie::policz_klatki(int ile, int klatki, Time& ostatnia,
                             std::chrono::steady_clock::time_point* poproszona) {
    Display* ekran = serwer_.polaczenie();
    XEvent zdarzenie;
    while (klatki < ile && XPending(ekran) > 0) {
        XNextEvent(ekran, &zdarzenie);
        if (zdarzenie.type != zdarzenia_damage_ + XDamageNotify) {
            continue;
        }
        const auto& uszkodzenie = reinterpret_cast<const XDamageNotifyEvent&>(zdarzenie);
        if (uszkodzenie.damage != uszkodzenia_) {
            continue;
        }
        XDamageSubtract(ekran, uszkodzenia_, None, None);
        XFlush(ekran);
        // One frame may reach the window in several pieces; frames are 1/30 s apart.
        if (klatki == 0 || uszkodzenie.timestamp > ostatnia + 10) {
            ++klatki;
            ostatnia = uszkodzenie.timestamp;
        }
        // Asked again after every piece: a frame drawn so soon after the last that it passed
        // for a piece of it may have been the one asked for.
        if (poproszona != nullptr && klatki < ile) {
            popros_o_klatke();
            *poproszona = std::chrono::steady_clock::now();
        }
    }
    return klatki;
}

void GraWOknie::czekaj_na_klatki(int ile) {
    // Every frame the game shows repaints the window, and DAMAGE reports each repaint. Damage
    // from before the input is dropped; of the frames after it, the first may have read its
    // events before the input arrived, the next ones cannot have. A game at rest draws nothing,
    // so each frame is asked for, the next once the last has been seen.
    Display* ekran = serwer_.polaczenie();
    zacznij_liczyc_klatki();
    popros_o_klatke();
    auto poproszona = std::chrono::steady_clock::now();
    int klatki = 0;
    Time ostatnia = 0;
    const auto koniec = std::chrono::steady_clock::now() + 10s;
    while ((klatki = policz_klatki(ile, klatki, ostatnia, &poproszona)) < ile) {
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(
            koniec - std::chrono::steady_clock::now());
        if (zostalo.count() <= 0) {
            porazka("the window drew no new frame for 10 s");
        }
        // And again when nothing came for a while, whatever became of the last request.
        if (std::chrono::steady_clock::now() - poproszona > 250ms) {
            popros_o_klatke();
            poproszona = std::chrono::steady_clock::now();
        }
        pollfd p{ConnectionNumber(ekran), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(zostalo.count(), 100)));
    }
}

int GraWOknie::klatki_przez(std::chrono::milliseconds czas) {
    Display* ekran = serwer_.polaczenie();
    zacznij_liczyc_klatki();
    int klatki = 0;
    Time ostatnia = 0;
    const auto koniec = std::chrono::steady_clock::now() + czas;
    for (;;) {
        klatki = policz_klatki(std::numeric_limits<int>::max(), klatki, ostatnia, nullptr);
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(
            koniec - std::chrono::steady_clock::now());
        if (zostalo.count() <= 0) {
            return klatki;
        }
        pollfd p{ConnectionNumber(ekran), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(zostalo.count(), 100)));
    }
}

Zrzut GraWOknie::zrzut() const {
    return odczytaj(serwer_.polaczenie(), okno_, 0, 0, szerokosc_, wysokosc_);
}

Kolor GraWOknie::piksel(int x, int y) const {
    return odczytaj(serwer_.polaczenie(), okno_, x, y, 1, 1)(0, 0);
}

bool GraWOknie::ciemno() const {
    // Three corners, far from the pointer on LATARKA, so none is in the flashlight's disc.
    const Kolor czarny{0, 0, 0};
    const auto w_oknie = [this](int x) { return static_cast<int>(x * skala()); };
    return piksel(w_oknie(790), w_oknie(10)) == czarny &&
           piksel(w_oknie(790), w_oknie(590)) == czarny &&
           piksel(w_oknie(10), w_oknie(590)) == czarny;
}

void GraWOknie::bariera() {
    bool bylo_ciemno = ciemno();
    for (int raz = 0; raz < 2; ++raz) {
        klik(static_cast<int>(87 * skala()), static_cast<int>(432 * skala()));  // LATARKA
        bylo_ciemno = !bylo_ciemno;
        if (!czekaj_az([&] { return ciemno() == bylo_ciemno; }, 10s)) {
            porazka(bylo_ciemno ? "LATARKA did not darken the window"
                                : "LATARKA did not take the darkness away");
        }
    }
}

void GraWOknie::popros_o_zamkniecie() {
    Display* ekran = serwer_.polaczenie();
    XEvent zdarzenie{};
    zdarzenie.xclient.type = ClientMessage;
    zdarzenie.xclient.window = okno_;
    zdarzenie.xclient.message_type = serwer_.atom("WM_PROTOCOLS");
    zdarzenie.xclient.format = 32;
    zdarzenie.xclient.data.l[0] = static_cast<long>(serwer_.atom("WM_DELETE_WINDOW"));
    zdarzenie.xclient.data.l[1] = CurrentTime;
    XSendEvent(ekran, okno_, False, NoEventMask, &zdarzenie);
    XSync(ekran, False);
}

Koniec GraWOknie::zamknij(std::chrono::milliseconds limit) {
    popros_o_zamkniecie();
    if (auto koniec = czekaj_na_koniec(limit)) {
        return *koniec;
    }
    porazka("the game did not end after WM_DELETE_WINDOW");
}

std::optional<Koniec> GraWOknie::czekaj_na_koniec(std::chrono::milliseconds limit) {
    auto koniec = proces_->czekaj(limit);
    if (koniec) {
        uszkodzenia_ = 0;  // went with the window
        serwer_.ostatni_blad();
    }
    return koniec;
}

}  // namespace okno
