// What the game needs of SFML where SFML 2 and SFML 3 spell it differently, under one name each.
#pragma once
#include <SFML/Config.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>
#include <cstddef>
#include <optional>

// A text in `czcionka` with nothing else set. SFML 3 has no text without a font, so every text
// member starts from this and is filled in by `ustaw_tekst` or its owner later.
sf::Text pusty_tekst();

// One window event as the main loop reads it. A mouse event carries the pointer's position in
// the window when the event happened, which is where a press acts.
struct ZDARZENIE {
    enum Rodzaj { zamkniecie, ruch_myszy, wcisniecie, inne };
    Rodzaj rodzaj = inne;
    int x = 0;
    int y = 0;
    bool lewy = false;  // a press of the left button
};

// The next waiting event of the window, or none when the queue is empty.
std::optional<ZDARZENIE> nastepne_zdarzenie(sf::Window& okno);

// Whether two boxes overlap with positive width and height: boxes that only touch do not.
bool nachodza(const sf::FloatRect& a, const sf::FloatRect& b);

// A box by its edges.
struct KRAWEDZIE {
    float lewo;
    float gora;
    float prawo;
    float dol;
};
KRAWEDZIE krawedzie(const sf::FloatRect& prostokat);

// A font read from memory that the caller keeps alive for the font's whole life.
bool wczytaj_czcionke(sf::Font& czcionka, const void* dane, std::size_t rozmiar);

// The window's video mode: width and height in pixels and bits per pixel.
sf::VideoMode tryb_okna(unsigned szerokosc, unsigned wysokosc, unsigned bity);
// The size in pixels of the desktop a new window opens on.
sf::Vector2u rozmiar_pulpitu();

// A new window's place on SFML 2.5 under X11, which asks for its top at half the screen's width
// less its height: on a screen wider than tall that is below the middle, and a window scaled for
// a large desktop ends partly below the screen's edge. There it goes to the middle of the
// desktop; later lines of SFML place it well themselves, or leave it to the window manager.
void wysrodkuj(sf::Window& okno);

// The window's title and its icon, as title bars, task bars and window switchers read them.
void ustaw_tytul(sf::Window& okno, const sf::String& tytul);
void ustaw_ikone(sf::Window& okno, const sf::Image& ikona);

// The platform's own handle of the window (an HWND on Windows, an X window id on Linux).
sf::WindowHandle uchwyt_okna(const sf::Window& okno);

// What the window shows lost without SFML saying so: an X server with no compositor keeps no
// copy of a covered window, so uncovering it or mapping it again leaves its pixels to be drawn
// once more. Heard on a connection of the game's own, which asks for the window's Expose and
// map events; elsewhere (Windows' paint requests come through the window procedure) nothing.
class UTRATA_OBRAZU {
public:
    explicit UTRATA_OBRAZU(const sf::Window& okno);
    ~UTRATA_OBRAZU();
    UTRATA_OBRAZU(const UTRATA_OBRAZU&) = delete;
    UTRATA_OBRAZU& operator=(const UTRATA_OBRAZU&) = delete;

    // Whether any of the picture may have been lost since the last call. Never waits.
    bool nastapila();

private:
    // Asks the server for the window's Expose and map events; false where it refused.
    bool wybierz();

    void* ekran_ = nullptr;  // the connection, a Display*
    unsigned long okno_ = 0;
    bool wybrane_ = false;  // whether the server took the selection
};

// For the tests, which draw off screen, read pixels back and save pictures of what they saw.
bool przygotuj_plotno(sf::RenderTexture& plotno, unsigned szerokosc, unsigned wysokosc);
void przygotuj_obraz(sf::Image& obraz, unsigned szerokosc, unsigned wysokosc);
sf::Color piksel(const sf::Image& obraz, unsigned x, unsigned y);
void ustaw_piksel(sf::Image& obraz, unsigned x, unsigned y, sf::Color kolor);
