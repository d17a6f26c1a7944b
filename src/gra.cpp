// The opening of a game, the restart and one turn, on the board and the preview.
#include "gra.h"

void otwarcie_gry(PLANSZA& plansza, WYLOSOWANE& podglad) {
    plansza.wylosuj_nowe();
    plansza.wstaw_wylosowane();
    plansza.wylosuj_nowe();
    podglad.zmien_kolory(plansza.wylosowane);
}

void restart(PLANSZA& plansza, WYLOSOWANE& podglad, int liczba_kolorow) {
    plansza.liczba_kolorow = static_cast<short>(liczba_kolorow);
    // A selection carried into the new game would let the next click "move" an empty
    // cell and leave a colourless ball on the board, so it goes the way a move ends it.
    if (plansza.zaznaczona) {
        plansza.odznacz_kulke();
        plansza.zaznaczona = false;
    }
    plansza.wyczysc_siatke();
    plansza.punkty.wynik = 0;
    otwarcie_gry(plansza, podglad);
}

bool tura(PLANSZA& plansza, WYLOSOWANE& podglad, sf::CircleShape& kursor) {
    plansza.zaznaczanie(kursor);
    if (plansza.zaznaczona) {
        if (plansza.przestawienie(kursor)) {
            plansza.sprawdzanie();
            if (plansza.brak_linii) {
                plansza.wstaw_wylosowane();
                plansza.wylosuj_nowe();
                podglad.zmien_kolory(plansza.wylosowane);
            }
        }
        // Balls that just landed may have completed a line: it goes in this same turn.
        plansza.sprawdzanie();
    }
    return plansza.ile_wolnych() == 0;
}
