// The preview box: the next three balls, placed in the box and given their colours.
#include "wylosowane.h"

#include "znaki.h"

WYLOSOWANE::WYLOSOWANE() {
    ramka.setPosition({30.f, 195.f});
    ramka.setSize({190.f, 60.f});
    ramka.setOutlineThickness(2.f);
    ramka.setOutlineColor(sf::Color::Black);
    ramka.setFillColor(sf::Color(100, 100, 100, 255));
    for (int i = 0; i < 3; ++i) {
        // The left edges fall at x = 44, 104 and 164, inside the box's span of 30 to 220.
        nastepne[i].ksztalt.setPosition({44.f + 60.f * i, 204.f});
    }
}

WYLOSOWANE::~WYLOSOWANE() = default;

// `kody` must point to at least three readable ints; neither null nor length is checked.
void WYLOSOWANE::zmien_kolory(int* kody) {
    for (int i = 0; i < 3; ++i) {
        // Stored first, because zmien_kolor takes no argument.
        nastepne[i].kolor = kody[i];
        nastepne[i].zmien_kolor();
    }
}

void WYLOSOWANE::zmien_kolory() {
    for (KULKA& kulka : nastepne) {
        kulka.zmien_kolor();
    }
}

void WYLOSOWANE::wyswietl(sf::RenderWindow* okno) {
    // Later draws cover earlier ones: the box's opaque fill would hide balls drawn before it.
    okno->draw(ramka);
    for (KULKA& kulka : nastepne) {
        okno->draw(kulka.ksztalt);
        if (znaki_kolorow) {
            rysuj_znak(*okno, kulka);
        }
    }
}
