// PUNKTY: the running score, the game-over banner and the records with their file.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <bitset>
#include <chrono>
#include <fstream>
#include <istream>
#include <string>

#include "zapis_pliku.h"
#include "zgodnosc_sfml.h"

// The records file: five lines, the best scores for 3, 4, 5, 6 and 7 colours.
inline const char plik_rekordow[] = "wyniki.dat";

// Reads the records file's five lines, line i into rekordy[i]. A line holds one decimal integer
// with an optional sign, and white space around it (the CR of a CR LF line end included); a
// number beyond int reads as the nearest limit. A line that holds anything else, or that the
// input does not reach, leaves its slot as it was, and the lines after it are read all the same.
// A UTF-8 byte-order mark before the first line is skipped; anything after the fifth line is
// ignored. Returns the slots that were read.
std::bitset<5> wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]);

// Replaces `plik` with the five records without ever leaving it empty or half written (see
// ZAPIS_PLIKU). On any failure the old file is left as it was and false is returned.
bool zapisz_rekordy(ZAPIS_PLIKU& zapis, const int (&rekordy)[5], const std::string& plik);

// A save that keeps what other games saved since this one started: under BLOKADA_ZAPISU, reads
// `plik` as it is now, keeps in `rekordy` the higher of the file's and its own value for each
// slot the file supplies, and saves that with zapisz_rekordy. Without the lock after `limit` it
// saves all the same (`bez_blokady`, when given, tells whether it had to). `rekordy` keeps the
// merged values even when the save fails.
bool zapisz_rekordy_scalone(ZAPIS_PLIKU& zapis, int (&rekordy)[5], const std::string& plik,
                            std::chrono::milliseconds limit = std::chrono::seconds(1),
                            bool* bez_blokady = nullptr);

// Offers `wynik` as the record of `slot` (0..4, the number of colours less 3): a higher score
// raises it. The records are saved with zapisz_rekordy_scalone when a score raised them now or
// when an earlier save left them unsaved (`niezapisane`, kept true while saving fails), so a
// record a failed save could not keep is saved at the next offer. One try per offer. Returns
// whether it saved, successfully or not: the merge may then have changed any slot.
bool zaproponuj_wynik(ZAPIS_PLIKU& zapis, int (&rekordy)[5], bool& niezapisane, int slot, int wynik,
                      const std::string& plik,
                      std::chrono::milliseconds limit = std::chrono::seconds(1));

// The running score, its box, the game-over banner and the records with their view.
class PUNKTY {
public:
    std::ifstream odczyt;
    ZAPIS_PLIKU zapis;
    // The records hold what the file may not: a save of them failed, and the next offer tries
    // again.
    bool niezapisane = false;
    int wynik;
    sf::Text tekst_wyniku = pusty_tekst();
    sf::Text napis_koniec = pusty_tekst();
    sf::Text naglowek = pusty_tekst();
    sf::Text opisy_rekordow[5] = {pusty_tekst(), pusty_tekst(), pusty_tekst(), pusty_tekst(),
                                  pusty_tekst()};
    int rekordy[5];
    sf::Text teksty_rekordow[5] = {pusty_tekst(), pusty_tekst(), pusty_tekst(), pusty_tekst(),
                                   pusty_tekst()};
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
