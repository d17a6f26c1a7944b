// The one place that knows which SFML line the game is built on: SFML 2.5 and 2.6, or SFML 3.
#include "zgodnosc_sfml.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>

#include "main.h"

#if defined(SFML_SYSTEM_LINUX)
#include <X11/Xlib.h>
#endif
#if SFML_VERSION_MAJOR >= 3 && defined(SFML_SYSTEM_LINUX)
#include <cstdint>
#include <vector>
#endif

#if defined(SFML_SYSTEM_LINUX)

namespace {

bool odmowa_wyboru = false;

int zapamietaj_odmowe(Display*, XErrorEvent*) {
    odmowa_wyboru = true;
    return 0;
}

}  // namespace

UTRATA_OBRAZU::UTRATA_OBRAZU(const sf::Window& okno) {
    Display* ekran = XOpenDisplay(nullptr);
    if (ekran == nullptr) {
        return;  // the window then only ever draws what changed, as on a desktop that composites
    }
    okno_ = uchwyt_okna(okno);
    ekran_ = ekran;
    wybrane_ = wybierz();
}

UTRATA_OBRAZU::~UTRATA_OBRAZU() {
    if (ekran_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(ekran_));
    }
}

bool UTRATA_OBRAZU::wybierz() {
    // Event masks are kept per client: SFML's own selection on the window stays as it is. SFML
    // may not have sent the window's creation to the server yet, and a window the server does
    // not know yet refuses the selection: that is no fault (Xlib's default would end the game),
    // only a selection to make again on the next round, once SFML has read its events.
    Display* ekran = static_cast<Display*>(ekran_);
    const XErrorHandler poprzedni = XSetErrorHandler(zapamietaj_odmowe);
    odmowa_wyboru = false;
    XSelectInput(ekran, okno_, ExposureMask | StructureNotifyMask);
    XSync(ekran, False);
    XSetErrorHandler(poprzedni);
    return !odmowa_wyboru;
}

bool UTRATA_OBRAZU::nastapila() {
    if (ekran_ == nullptr) {
        return false;
    }
    if (!wybrane_) {
        // Nothing was heard until now, so whatever happened meanwhile may have lost the picture.
        wybrane_ = wybierz();
        return wybrane_;
    }
    Display* ekran = static_cast<Display*>(ekran_);
    bool utrata = false;
    while (XPending(ekran) > 0) {
        XEvent zdarzenie;
        XNextEvent(ekran, &zdarzenie);
        utrata = utrata || zdarzenie.type == Expose || zdarzenie.type == MapNotify;
    }
    return utrata;
}

#else

UTRATA_OBRAZU::UTRATA_OBRAZU(const sf::Window&) {}

UTRATA_OBRAZU::~UTRATA_OBRAZU() = default;

bool UTRATA_OBRAZU::nastapila() {
    return false;
}

#endif

#if SFML_VERSION_MAJOR >= 3

namespace {

#if defined(SFML_SYSTEM_LINUX)
// SFML 3 writes the desktop's title and icon properties (_NET_WM_NAME, _NET_WM_ICON) only when
// a window manager that speaks for the desktop is running as the window opens; SFML 2 always
// wrote them. A window manager started or replaced later, or a bare X server, would then show a
// window without them, so the game writes them itself, through a connection of its own.
void wlasnosc_okna(sf::WindowHandle okno, const char* nazwa, const char* typ, int format,
                   const void* dane, std::size_t ile) {
    Display* ekran = XOpenDisplay(nullptr);
    if (ekran == nullptr) {
        return;
    }
    XChangeProperty(ekran, okno, XInternAtom(ekran, nazwa, False), XInternAtom(ekran, typ, False),
                    format, PropModeReplace, static_cast<const unsigned char*>(dane),
                    static_cast<int>(ile));
    XCloseDisplay(ekran);
}

void tytul_dla_pulpitu(sf::WindowHandle okno, const sf::String& tytul) {
    const auto utf8 = tytul.toUtf8();
    wlasnosc_okna(okno, "_NET_WM_NAME", "UTF8_STRING", 8, utf8.data(), utf8.size());
}

// Width, height, then every pixel as ARGB, each in a long, as Xlib hands 32-bit properties.
void ikona_dla_pulpitu(sf::WindowHandle okno, const sf::Image& ikona) {
    const sf::Vector2u rozmiar = ikona.getSize();
    std::vector<unsigned long> dane;
    dane.reserve(2 + std::size_t{rozmiar.x} * rozmiar.y);
    dane.push_back(rozmiar.x);
    dane.push_back(rozmiar.y);
    const std::uint8_t* p = ikona.getPixelsPtr();
    for (std::size_t i = 0; i < std::size_t{rozmiar.x} * rozmiar.y; ++i, p += 4) {
        dane.push_back((static_cast<unsigned long>(p[3]) << 24) |
                       (static_cast<unsigned long>(p[0]) << 16) |
                       (static_cast<unsigned long>(p[1]) << 8) | p[2]);
    }
    wlasnosc_okna(okno, "_NET_WM_ICON", "CARDINAL", 32, dane.data(), dane.size());
}
#else
void tytul_dla_pulpitu(sf::WindowHandle, const sf::String&) {}
void ikona_dla_pulpitu(sf::WindowHandle, const sf::Image&) {}
#endif

}  // namespace

sf::Text pusty_tekst() {
    return sf::Text(czcionka);
}

std::optional<ZDARZENIE> nastepne_zdarzenie(sf::Window& okno) {
    const std::optional<sf::Event> zdarzenie = okno.pollEvent();
    if (!zdarzenie) {
        return std::nullopt;
    }
    ZDARZENIE wynik;
    if (zdarzenie->is<sf::Event::Closed>()) {
        wynik.rodzaj = ZDARZENIE::zamkniecie;
    } else if (const auto* ruch = zdarzenie->getIf<sf::Event::MouseMoved>()) {
        wynik.rodzaj = ZDARZENIE::ruch_myszy;
        wynik.x = ruch->position.x;
        wynik.y = ruch->position.y;
    } else if (const auto* wcisniecie = zdarzenie->getIf<sf::Event::MouseButtonPressed>()) {
        wynik.rodzaj = ZDARZENIE::wcisniecie;
        wynik.x = wcisniecie->position.x;
        wynik.y = wcisniecie->position.y;
        wynik.lewy = wcisniecie->button == sf::Mouse::Button::Left;
    }
    return wynik;
}

bool nachodza(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.findIntersection(b).has_value();
}

KRAWEDZIE krawedzie(const sf::FloatRect& prostokat) {
    return {prostokat.position.x, prostokat.position.y, prostokat.position.x + prostokat.size.x,
            prostokat.position.y + prostokat.size.y};
}

bool wczytaj_czcionke(sf::Font& czcionka, const void* dane, std::size_t rozmiar) {
    return czcionka.openFromMemory(dane, rozmiar);
}

sf::VideoMode tryb_okna(unsigned szerokosc, unsigned wysokosc, unsigned bity) {
    return sf::VideoMode({szerokosc, wysokosc}, bity);
}

sf::Vector2u rozmiar_pulpitu() {
    return sf::VideoMode::getDesktopMode().size;
}

void wysrodkuj(sf::Window&) {}

void ustaw_tytul(sf::Window& okno, const sf::String& tytul) {
    okno.setTitle(tytul);
    tytul_dla_pulpitu(okno.getNativeHandle(), tytul);
}

void ustaw_ikone(sf::Window& okno, const sf::Image& ikona) {
    okno.setIcon(ikona.getSize(), ikona.getPixelsPtr());
    ikona_dla_pulpitu(okno.getNativeHandle(), ikona);
}

sf::WindowHandle uchwyt_okna(const sf::Window& okno) {
    return okno.getNativeHandle();
}

bool przygotuj_plotno(sf::RenderTexture& plotno, unsigned szerokosc, unsigned wysokosc) {
    return plotno.resize({szerokosc, wysokosc});
}

void przygotuj_obraz(sf::Image& obraz, unsigned szerokosc, unsigned wysokosc) {
    obraz.resize({szerokosc, wysokosc});
}

sf::Color piksel(const sf::Image& obraz, unsigned x, unsigned y) {
    return obraz.getPixel({x, y});
}

void ustaw_piksel(sf::Image& obraz, unsigned x, unsigned y, sf::Color kolor) {
    obraz.setPixel({x, y}, kolor);
}

#else

sf::Text pusty_tekst() {
    sf::Text tekst;
    tekst.setFont(czcionka);
    return tekst;
}

std::optional<ZDARZENIE> nastepne_zdarzenie(sf::Window& okno) {
    sf::Event zdarzenie;
    if (!okno.pollEvent(zdarzenie)) {
        return std::nullopt;
    }
    ZDARZENIE wynik;
    switch (zdarzenie.type) {
        case sf::Event::Closed:
            wynik.rodzaj = ZDARZENIE::zamkniecie;
            break;
        case sf::Event::MouseMoved:
            wynik.rodzaj = ZDARZENIE::ruch_myszy;
            wynik.x = zdarzenie.mouseMove.x;
            wynik.y = zdarzenie.mouseMove.y;
            break;
        case sf::Event::MouseButtonPressed:
            wynik.rodzaj = ZDARZENIE::wcisniecie;
            wynik.x = zdarzenie.mouseButton.x;
            wynik.y = zdarzenie.mouseButton.y;
            wynik.lewy = zdarzenie.mouseButton.button == sf::Mouse::Left;
            break;
        default:
            break;
    }
    return wynik;
}

bool nachodza(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.intersects(b);
}

KRAWEDZIE krawedzie(const sf::FloatRect& prostokat) {
    return {prostokat.left, prostokat.top, prostokat.left + prostokat.width,
            prostokat.top + prostokat.height};
}

bool wczytaj_czcionke(sf::Font& czcionka, const void* dane, std::size_t rozmiar) {
    return czcionka.loadFromMemory(dane, rozmiar);
}

sf::VideoMode tryb_okna(unsigned szerokosc, unsigned wysokosc, unsigned bity) {
    return sf::VideoMode(szerokosc, wysokosc, bity);
}

sf::Vector2u rozmiar_pulpitu() {
    const sf::VideoMode tryb = sf::VideoMode::getDesktopMode();
    return {tryb.width, tryb.height};
}

void wysrodkuj(sf::Window& okno) {
#if SFML_VERSION_MINOR < 6 && defined(SFML_SYSTEM_LINUX)
    const sf::Vector2i pulpit(rozmiar_pulpitu());
    const sf::Vector2i rozmiar(okno.getSize());
    okno.setPosition(
        {std::max(0, (pulpit.x - rozmiar.x) / 2), std::max(0, (pulpit.y - rozmiar.y) / 2)});
#else
    (void)okno;
#endif
}

void ustaw_tytul(sf::Window& okno, const sf::String& tytul) {
    okno.setTitle(tytul);
}

void ustaw_ikone(sf::Window& okno, const sf::Image& ikona) {
    okno.setIcon(ikona.getSize().x, ikona.getSize().y, ikona.getPixelsPtr());
}

sf::WindowHandle uchwyt_okna(const sf::Window& okno) {
    return okno.getSystemHandle();
}

bool przygotuj_plotno(sf::RenderTexture& plotno, unsigned szerokosc, unsigned wysokosc) {
    return plotno.create(szerokosc, wysokosc);
}

void przygotuj_obraz(sf::Image& obraz, unsigned szerokosc, unsigned wysokosc) {
    obraz.create(szerokosc, wysokosc);
}

sf::Color piksel(const sf::Image& obraz, unsigned x, unsigned y) {
    return obraz.getPixel(x, y);
}

void ustaw_piksel(sf::Image& obraz, unsigned x, unsigned y, sf::Color kolor) {
    obraz.setPixel(x, y, kolor);
}

#endif
