// The embedded images put to use: the darkness as a texture, the icon on the window.
#include "obrazki.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "zgodnosc_sfml.h"

namespace {

// The sheet's part that is not plain opaque black, with a black margin, and where it lies; an
// empty picture when the sheet cannot be decoded. The sheet itself goes with this function.
sf::Image czesc_ciemnosci(WYCINEK_CIEMNOSCI& wycinek, bool caly) {
    sf::Image czesc;
    sf::Image arkusz;
    if (!arkusz.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar)) {
        return czesc;
    }
    const sf::Vector2u rozmiar = arkusz.getSize();
    if (caly) {
        wycinek = {rozmiar, {0, 0}};
        return arkusz;
    }
    unsigned lewo = rozmiar.x;
    unsigned gora = rozmiar.y;
    unsigned prawo = 0;
    unsigned dol = 0;
    // Read from the pixels themselves: the sheet has two million of them, and a call for each
    // took a sixth of the game's start under software OpenGL.
    const std::uint8_t* piksele = arkusz.getPixelsPtr();
    const auto czarny = [&](unsigned x, unsigned y) {
        const std::uint8_t* p = piksele + 4 * (static_cast<std::size_t>(y) * rozmiar.x + x);
        return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
    };
    for (unsigned y = 0; y < rozmiar.y; ++y) {
        unsigned x = 0;
        while (x < rozmiar.x && czarny(x, y)) {
            ++x;
        }
        if (x == rozmiar.x) {
            continue;
        }
        unsigned ostatni = rozmiar.x;
        while (czarny(ostatni - 1, y)) {
            --ostatni;
        }
        lewo = std::min(lewo, x);
        gora = std::min(gora, y);
        prawo = std::max(prawo, ostatni);
        dol = std::max(dol, y + 1);
    }
    if (lewo >= prawo) {
        lewo = gora = 0;
        prawo = dol = 1;
    }
    // A margin of black around it: where a pixel's centre falls on the part's very edge, the
    // texture and the boxes beside it then give the same black.
    const unsigned margines = 4;
    lewo = lewo > margines ? lewo - margines : 0;
    gora = gora > margines ? gora - margines : 0;
    prawo = std::min(rozmiar.x, prawo + margines);
    dol = std::min(rozmiar.y, dol + margines);
    przygotuj_obraz(czesc, prawo - lewo, dol - gora);
    for (unsigned y = gora; y < dol; ++y) {
        for (unsigned x = lewo; x < prawo; ++x) {
            ustaw_piksel(czesc, x - lewo, y - gora, piksel(arkusz, x, y));
        }
    }
    wycinek = {rozmiar, {lewo, gora}};
    return czesc;
}

}  // namespace

WYCINEK_CIEMNOSCI ustawienie_ciemnosci(sf::Texture& tekstura, bool caly) {
    WYCINEK_CIEMNOSCI wycinek{{0, 0}, {0, 0}};
    const sf::Image czesc = czesc_ciemnosci(wycinek, caly);
#if defined(__GLIBC__)
    // The decoder's copies of the sheet are freed by now, but glibc keeps blocks that size in
    // the heap once one has gone back to the system: they are handed back, or the game would
    // hold them for good.
    malloc_trim(0);
#endif
    if (czesc.getSize().x == 0 || !tekstura.loadFromImage(czesc)) {
        return {{0, 0}, {0, 0}};
    }
    return wycinek;
}

void ustawienie_ikony(sf::Window& okno) {
    sf::Image ikona;
    if (ikona.loadFromMemory(dane_ikony_okna, dane_ikony_okna_rozmiar)) {
        ustaw_ikone(okno, ikona);
    }
}
