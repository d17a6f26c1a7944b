// Texts drawn in the game's own font in the test program, to compare with the window.
#include "napisy.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "czcionka.h"
#include "main.h"
#include "serwer_x.h"
#include "zgodnosc_sfml.h"

namespace okno {

namespace {

constexpr unsigned kSzerokosc = 800;
constexpr unsigned kWysokosc = 600;

// SFML needs a display even to draw off screen; the font is loaded once, as the game does.
void przygotuj() {
    SerwerX::wspolny();
    static const bool czcionka_gotowa = [] {
        ustawienie_czcionki();
        return true;
    }();
    (void)czcionka_gotowa;
}

// Texts over their colours: the first colour clears the picture, each later one fills its
// text's area first, as if the picture had been cleared to it there.
Zrzut narysuj_teksty(const std::vector<std::pair<sf::Text, Kolor>>& teksty,
                     const std::vector<Prostokat>& obszary, unsigned szerokosc, unsigned wysokosc) {
    sf::RenderTexture plotno;
    // Default context settings, like the game's window: no antialiasing.
    if (!przygotuj_plotno(plotno, szerokosc, wysokosc)) {
        throw std::runtime_error("cannot create an SFML render texture");
    }
    for (size_t i = 0; i < teksty.size(); ++i) {
        const Kolor tlo = teksty[i].second;
        if (i == 0) {
            plotno.clear(sf::Color(tlo.r, tlo.g, tlo.b));
        } else {
            sf::RectangleShape pole({static_cast<float>(obszary[i].szerokosc),
                                     static_cast<float>(obszary[i].wysokosc)});
            pole.setPosition({static_cast<float>(obszary[i].x), static_cast<float>(obszary[i].y)});
            pole.setFillColor(sf::Color(tlo.r, tlo.g, tlo.b));
            plotno.draw(pole);
        }
        plotno.draw(teksty[i].first);
    }
    plotno.display();
    const sf::Image obraz = plotno.getTexture().copyToImage();
    Zrzut wynik(static_cast<int>(szerokosc), static_cast<int>(wysokosc));
    for (unsigned y = 0; y < wysokosc; ++y) {
        for (unsigned x = 0; x < szerokosc; ++x) {
            const sf::Color c = piksel(obraz, x, y);
            wynik.ustaw(static_cast<int>(x), static_cast<int>(y), {c.r, c.g, c.b});
        }
    }
    return wynik;
}

sf::Text tekst_gry(const NapisGry& napis) {
    przygotuj();
    sf::Text tekst = pusty_tekst();
    ustaw_tekst(tekst, "", napis.rozmiar, napis.styl, napis.x, napis.y);
    tekst.setString(napis.tekst.kody());
    return tekst;
}

}  // namespace

Tekst::Tekst(const char* bajty_8bit) : kody_(napis_8bit(bajty_8bit)) {}

Tekst::Tekst(const std::string& bajty_8bit) : kody_(napis_8bit(bajty_8bit)) {}

sf::String unikod(const std::u32string& kody) {
    return sf::String::fromUtf32(kody.begin(), kody.end());
}

Zrzut narysuj(const NapisGry& napis, Kolor tlo) {
    return narysuj(napis, tlo, static_cast<int>(kSzerokosc), static_cast<int>(kWysokosc));
}

Zrzut narysuj(const NapisGry& napis, Kolor tlo, int szerokosc, int wysokosc) {
    return narysuj_teksty({{tekst_gry(napis), tlo}}, {obszar(napis)},
                          static_cast<unsigned>(szerokosc), static_cast<unsigned>(wysokosc));
}

NapisGry w_skali(const NapisGry& napis, double skala) {
    NapisGry wynik = napis;
    wynik.rozmiar = static_cast<unsigned>(std::lround(napis.rozmiar * skala));
    wynik.x = static_cast<float>(std::round(napis.x * skala));
    wynik.y = static_cast<float>(std::round(napis.y * skala));
    return wynik;
}

Prostokat obszar(const NapisGry& napis) {
    const KRAWEDZIE granice = krawedzie(tekst_gry(napis).getGlobalBounds());
    const int x0 = static_cast<int>(std::floor(granice.lewo)) - 1;
    const int y0 = static_cast<int>(std::floor(granice.gora)) - 1;
    const int x1 = static_cast<int>(std::ceil(granice.prawo)) + 1;
    const int y1 = static_cast<int>(std::ceil(granice.dol)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Porownanie::opis() const {
    std::ostringstream o;
    o << "text area " << obszar.szerokosc << "x" << obszar.wysokosc << " at (" << obszar.x << ","
      << obszar.y << "): " << rozne << " pixels differ (largest channel difference "
      << najwieksza_roznica << "), " << tusz << " pixels of ink";
    return o.str();
}

namespace {

Porownanie porownaj_obszar(const Zrzut& okno, const Zrzut& wzor, const Prostokat& o, Kolor tlo,
                           int tolerancja) {
    Porownanie wynik;
    wynik.obszar = o;
    for (int y = o.y; y < o.y + o.wysokosc; ++y) {
        for (int x = o.x; x < o.x + o.szerokosc; ++x) {
            const int r = roznica(okno(x, y), wzor(x, y));
            wynik.najwieksza_roznica = std::max(wynik.najwieksza_roznica, r);
            wynik.rozne += r > tolerancja ? 1 : 0;
            wynik.tusz += wzor(x, y) != tlo ? 1 : 0;
        }
    }
    return wynik;
}

}  // namespace

Porownanie porownaj(const Zrzut& okno, const NapisGry& napis, Kolor tlo, int tolerancja) {
    const Zrzut wzor = narysuj(napis, tlo, okno.szerokosc(), okno.wysokosc());
    return porownaj_obszar(okno, wzor, obszar(napis), tlo, tolerancja);
}

std::vector<Porownanie> porownaj(const Zrzut& okno,
                                 const std::vector<std::pair<NapisGry, Kolor>>& napisy,
                                 int tolerancja) {
    std::vector<std::pair<sf::Text, Kolor>> teksty;
    std::vector<Prostokat> obszary;
    for (const auto& [napis, tlo] : napisy) {
        teksty.push_back({tekst_gry(napis), tlo});
        obszary.push_back(obszar(napis));
    }
    const Zrzut wzor = narysuj_teksty(teksty, obszary, static_cast<unsigned>(okno.szerokosc()),
                                      static_cast<unsigned>(okno.wysokosc()));
    std::vector<Porownanie> wynik;
    for (size_t i = 0; i < napisy.size(); ++i) {
        wynik.push_back(porownaj_obszar(okno, wzor, obszary[i], napisy[i].second, tolerancja));
    }
    return wynik;
}

}  // namespace okno
