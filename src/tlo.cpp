// The window background, the side panel, the fit at 666 and the panels' shared backdrop.
#include "tlo.h"

#include "zgodnosc_sfml.h"

void ustaw_panel(sf::RectangleShape& panel) {
    panel.setSize({510.f, 520.f});
    panel.setPosition({250.f, 40.f});
    panel.setFillColor(sf::Color(107, 156, 124));
    panel.setOutlineThickness(2.f);
    panel.setOutlineColor(sf::Color::Black);
}

TLO::TLO() {
    tlo_okna.setSize({800.f, 600.f});
    tlo_okna.setPosition({0.f, 0.f});
    tlo_okna.setFillColor(sf::Color(133, 121, 142));
    panel_boczny.setSize({230.f, 550.f});
    panel_boczny.setPosition({10.f, 25.f});
    panel_boczny.setFillColor(sf::Color(107, 156, 124));
    panel_boczny.setOutlineThickness(2.f);
    panel_boczny.setOutlineColor(sf::Color::Black);
}

TLO::~TLO() = default;

void TLO::wyswietl(sf::RenderWindow* okno) {
    // At rest the background covers all the window shows with one opaque colour, which is what
    // a clear to that colour paints too, at a fraction of the cost of filling a full-window
    // shape in software rendering. Moved about at 666, it is drawn as a shape.
    const sf::View& widok = okno->getView();
    const KRAWEDZIE pole_widoku = krawedzie(widok.getViewport());
    const sf::Vector2f widac_od = widok.getCenter() - widok.getSize() / 2.f;
    const sf::Vector2f widac_do = widok.getCenter() + widok.getSize() / 2.f;
    if (tlo_okna.getPosition() == sf::Vector2f(0.f, 0.f) && tlo_okna.getFillColor().a == 255 &&
        widac_od.x >= 0.f && widac_od.y >= 0.f && tlo_okna.getSize().x >= widac_do.x &&
        tlo_okna.getSize().y >= widac_do.y && pole_widoku.lewo == 0.f && pole_widoku.gora == 0.f &&
        pole_widoku.prawo == 1.f && pole_widoku.dol == 1.f) {
        okno->clear(tlo_okna.getFillColor());
    } else {
        okno->draw(tlo_okna);
    }
    okno->draw(panel_boczny);
}

bool TLO::szatanmode(int wynik) {
    const sf::Color kolor = tlo_okna.getFillColor();
    const sf::Vector2f pozycja = tlo_okna.getPosition();
    skocz(wynik);
    return tlo_okna.getFillColor() != kolor || tlo_okna.getPosition() != pozycja;
}

void TLO::skocz(int wynik) {
    // Kept for the whole run: a later return to 666 resumes the jumping where it stopped.
    static short d = 0;
    if (wynik != 666) {
        tlo_okna.setFillColor(sf::Color(133, 121, 142));
        tlo_okna.setPosition({0.f, 0.f});
        return;
    }
    tlo_okna.setFillColor(sf::Color(255, 0, 0));
    switch (d) {
        case 0:
            tlo_okna.setPosition({-100.f, -100.f});
            d = 1;
            break;
        case 3:
            tlo_okna.setPosition({100.f, 100.f});
            d = 4;
            break;
        case 6:
            tlo_okna.setPosition({100.f, -100.f});
            d = 7;
            break;
        case 9:
            tlo_okna.setPosition({-100.f, 100.f});
            d = -3;
            break;
        default:
            ++d;
            break;
    }
}
