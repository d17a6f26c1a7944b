// The one place that knows which SFML line the game is built on: SFML 2.5 and 2.6, or SFML 3.
#include "zgodnosc_sfml.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include "main.h"

#if SFML_VERSION_MAJOR >= 3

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

void ustaw_ikone(sf::Window& okno, const sf::Image& ikona) {
    okno.setIcon(ikona.getSize(), ikona.getPixelsPtr());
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
