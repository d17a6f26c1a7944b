// PUNKTY: the running score, the game-over banner and the records with their file.
#pragma once
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <istream>
#include <string>

#include "zapis_pliku.h"
#include "zgodnosc_sfml.h"

// The records file: the best scores for 3, 4, 5, 6 and 7 colours, five lines as the game writes
// it.
inline const char plik_rekordow[] = "wyniki.dat";

// How long a save waits for another game's save to end, while the window is up: a game's window
// must never freeze longer than this on another's save. A save that cannot have the lock by then
// writes nothing, and its record waits for the next offer.
inline constexpr std::chrono::milliseconds limit_blokady{1000};
// The same at the last offer (the window closed, the session ending), when no window waits but
// the session may: Windows lets a program take 5 seconds over WM_ENDSESSION before it offers the
// player to end it, and this leaves one of them to the save itself. Logout and shutdown on Linux
// give more (systemd waits 90 seconds between SIGTERM and SIGKILL; a closed terminal's SIGHUP
// sets no time at all).
inline constexpr std::chrono::milliseconds limit_ostatniej_blokady{4000};
// Far beyond any records file (the game's own is at most 60 bytes, one edited by hand a few
// hundred): a bigger file is not one, and is read as none and left as it is.
inline constexpr std::size_t najwiekszy_plik_rekordow = 64 * 1024;

// Reads the records from the text of a records file, into `rekordy`; returns the slots it read.
// The rule, which takes every layout a reader skipping white space between five numbers took,
// while a damaged value costs only its own row:
// - a UTF-8 byte-order mark at the very start is dropped (a part of one is damage);
// - LF, CR LF and CR alone end a line, and lines holding only white space (space, tab, VT, FF)
//   are dropped;
// - when five lines or more remain, the file is laid out a value a line, as the game writes it:
//   the first five are rows 0 to 4, and a line that is not one number costs its own row only;
// - with fewer, the values are packed several to a line (all on one, say): the first five
//   words, split at any white space, are rows 0 to 4, and a word that is not a number costs its
//   own row only;
// - a number is an optional sign and decimal digits, nothing else; one beyond int reads as the
//   nearest limit.
// A row not read keeps its value in `rekordy`; so do all of them for a text longer than
// najwiekszy_plik_rekordow.
std::bitset<5> wczytaj_rekordy(const std::string& tekst, int (&rekordy)[5]);
// The same from a stream, read to its end (at most one byte past the limit).
std::bitset<5> wczytaj_rekordy(std::istream& wejscie, int (&rekordy)[5]);

// Replaces `plik` with the five records without ever leaving it empty or half written (see
// ZAPIS_PLIKU). On any failure the old file is left as it was and false is returned.
bool zapisz_rekordy(ZAPIS_PLIKU& zapis, const int (&rekordy)[5], const std::string& plik);

// How a save ended.
enum class ZAPIS { zapisany, zablokowany, plik_obcy, nieudany };

// A save that keeps what other games saved since this one started: under BLOKADA_ZAPISU, reads
// `plik` as it is now, keeps in `rekordy` the higher of the file's and its own value for each
// slot the file supplies, and saves that with zapisz_rekordy. It writes nothing at all when the
// lock is still held by another after `limit` (zablokowany), or when `plik` is there but is not
// a file it could read whole (plik_obcy: no permission, a read error, a FIFO, a device, a huge
// file), which is never replaced. `rekordy` keeps the merged values even when the save fails.
// `powod`, when given, gets a few words on why it was not saved. Where no lock can be had at
// all, the save goes ahead, and the first such save of the process says so on stderr.
ZAPIS zapisz_rekordy_scalone(ZAPIS_PLIKU& zapis, int (&rekordy)[5], const std::string& plik,
                             std::chrono::milliseconds limit = limit_blokady,
                             std::string* powod = nullptr);

// Offers `wynik` as the record of `slot` (0..4, the number of colours less 3): a higher score
// raises it. The records are saved with zapisz_rekordy_scalone when a score raised them now or
// when an earlier save left them unsaved (`niezapisane`, kept true until a save gets through),
// so a record a failed save could not keep is saved at the next offer. One try per offer.
// Returns whether it tried to save: the merge may then have changed any slot.
bool zaproponuj_wynik(ZAPIS_PLIKU& zapis, int (&rekordy)[5], bool& niezapisane, int slot, int wynik,
                      const std::string& plik, std::chrono::milliseconds limit = limit_blokady,
                      std::string* powod = nullptr);

// The running score, its box, the game-over banner and the records with their view.
class PUNKTY {
public:
    ODCZYT_PLIKU odczyt;
    ZAPIS_PLIKU zapis;
    // The records hold what the file may not: a save of them failed, and the next offer tries
    // again.
    bool niezapisane = false;
    // The last offer has been made: the offers after it (the board's destructor) have nothing
    // left to do.
    bool po_ostatniej = false;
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
    // The last offer, on the way out (koniec_sesji.h): the same, with no text touched (the
    // graphics library may be past calling, and the texts are never drawn again), the lock
    // waited for as long as the way out allows (limit_ostatniej_blokady), and one line on
    // stderr when the record cannot be saved. Every offer after it does nothing.
    void ostatnia_oferta(int liczba_kolorow);
    void wyswietl_wyniki(sf::RenderWindow* okno);
};
