// KULKA, one ball on the board or in the preview, and the colour codes.
#pragma once
#include <SFML/Graphics/CircleShape.hpp>

// Colour codes: 1..7 are red, green, yellow, blue, cyan, white, magenta; a game with n
// colours uses 1..n. 0 means no colour: it is what an emptied cell holds.
class KULKA {
public:
    sf::CircleShape ksztalt;
    bool zajeta;   // the ball is present; a board cell is empty exactly when this is false
    int kolor;     // colour code
    bool wybrana;  // drawn as the selected ball

    KULKA();
    virtual ~KULKA();
    KULKA(const KULKA&) = delete;
    KULKA& operator=(const KULKA&) = delete;

    // Applies `kolor` to the fill. Codes outside 1..7 leave the fill as it was, so an
    // emptied ball keeps its last colour (it is not drawn while absent anyway).
    void zmien_kolor();
};
