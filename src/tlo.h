// TLO, the background with its fit at a score of 666, and the panels' shared backdrop.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

// The backdrop shared by every panel that covers the board: 510x520 at (250, 40).
void ustaw_panel(sf::RectangleShape& panel);

// The window background, the side panel, and the background's fit at a score of 666.
class TLO {
public:
    sf::RectangleShape tlo_okna;
    sf::RectangleShape panel_boczny;

    TLO();
    virtual ~TLO();
    TLO(const TLO&) = delete;
    TLO& operator=(const TLO&) = delete;

    void wyswietl(sf::RenderWindow* okno);
    // Called once per round of the loop with the running score; whether the background changed,
    // which asks for a frame.
    bool szatanmode(int wynik);

private:
    void skocz(int wynik);
};
