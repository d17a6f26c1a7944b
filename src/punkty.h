// PUNKTY: the running score, the game-over banner and the records with their file.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <chrono>
#include <fstream>
#include <istream>
#include <string>

#include "zapis_pliku.h"

// The records file: five lines, the best scores for 3, 4, 5, 6 and 7 colours.
inline const char plik_rekordow[] = "wyniki.dat";

// Reads up to five records in order; the first slot that cannot be read ends the reading
// (a non-number reads as 0, an out-of-range number as the nearest limit). Slots the
// input does not reach keep their value. Returns how many slots were read as numbers.
int wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]);

// Replaces `plik` with the five records without ever leaving it empty or half written (see
// ZAPIS_PLIKU). On any failure the old file is left as it was and false is returned.
bool zapisz_rekordy(ZAPIS_PLIKU& zapis, const int (&rekordy)[5], const std::string& plik);

// A save that keeps what other games saved since this one started: under BLOKADA_ZAPISU, reads
// `plik` as it is now, keeps in `rekordy` the higher of the file's and its own value for each
// slot the file supplies as a number, and saves that with zapisz_rekordy. Without the lock
// after `limit` it saves all the same. `rekordy` keeps the merged values even when the save
// fails.
bool zapisz_rekordy_scalone(ZAPIS_PLIKU& zapis, int (&rekordy)[5], const std::string& plik,
                            std::chrono::milliseconds limit = std::chrono::seconds(1));

// The running score, its box, the game-over banner and the records with their view.
class PUNKTY {
public:
    std::ifstream odczyt;
    ZAPIS_PLIKU zapis;
    int wynik;
    sf::Text tekst_wyniku;
    sf::Text napis_koniec;
    sf::Text naglowek;
    sf::Text opisy_rekordow[5];
    int rekordy[5];
    sf::Text teksty_rekordow[5];
    sf::RectangleShape panel;
    sf::RectangleShape ramka_wyniku;

    PUNKTY();
    virtual ~PUNKTY();
    PUNKTY(const PUNKTY&) = delete;
    PUNKTY& operator=(const PUNKTY&) = delete;

    void wyswietl(sf::RenderWindow* okno);
    // Offers the running score as the record for this number of colours (3..7).
    void dodaj_wynik(int liczba_kolorow);
    // The same offer and save, with no text touched: for a way out on which the graphics
    // library may no longer be called (koniec_sesji.h). The texts are not drawn again then.
    void zachowaj_wynik(int liczba_kolorow);
    void wyswietl_wyniki(sf::RenderWindow* okno);
};
