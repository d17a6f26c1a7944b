// The 9x9 board and one game's state, with the rules of selecting, moving, lines and new balls.
#pragma once
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "kulka.h"
#include "punkty.h"

// The 9x9 board and one game's state. Cells are (row, column), both 0..8, row 0 at the top;
// both grids are indexed [row][column].
class PLANSZA {
public:
    KULKA siatka[9][9];
    PUNKTY punkty;
    int wylosowane[3];  // colour codes of the next three balls, in placement order
    bool brak_linii;    // the last line check removed nothing
    sf::RectangleShape pola[9][9];
    short liczba_kolorow;
    int zaznaczony_wiersz;
    int zaznaczona_kolumna;
    bool zaznaczona;
    int adresy[9][2];  // (row, column) of each cell of the run under examination

    PLANSZA();
    // Offers the running score as a record on the way out, so a board destroyed in the middle
    // of a game keeps its score; in the game the last offer (KONIEC_SESJI) has already been
    // made by then, and this one does nothing.
    virtual ~PLANSZA();
    PLANSZA(const PLANSZA&) = delete;
    PLANSZA& operator=(const PLANSZA&) = delete;

    void wyswietl_pola(sf::RenderWindow* okno);
    int ile_wolnych();
    void wyczysc_siatke();

    // Selecting and moving.
    void zaznaczanie(sf::CircleShape& kursor);
    void zaznacz_kulke(int wiersz, int kolumna);
    void odznacz_kulke();
    bool przestawienie(sf::CircleShape& kursor);
    void wyczysc_odwiedzone(short (*odwiedzone)[11]);
    bool droga_wolna(int kolumna_startu, int wiersz_startu, int kolumna_celu, int wiersz_celu,
                     short (*odwiedzone)[11]);

    // Lines of five or more.
    void sprawdzanie();
    void sprawdzanie_poziom();
    void sprawdzanie_pion();
    void sprawdzanie_skos_l1();
    void sprawdzanie_skos_l2();
    void sprawdzanie_skos_p1();
    void sprawdzanie_skos_p2();
    void wyczysc_zelvon(int& dlugosc);

    // New balls.
    void wylosuj_nowe();
    void wstaw_wylosowane();

private:
    // One line of `dlugosc` cells from (wiersz, kolumna) in steps of (krok_w, krok_k).
    void sprawdz_linie(int wiersz, int kolumna, int krok_w, int krok_k, int dlugosc);
};
