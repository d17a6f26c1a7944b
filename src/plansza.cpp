// The board: its geometry and drawing, selecting and moving a ball, lines, new balls.
#include "plansza.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "zgodnosc_sfml.h"
#include "znaki.h"

namespace {

// The board's geometry: cell (r, c) is a 50x50 square at (256 + 56c, 50 + 56r) with a
// 2-pixel outline, so its bounds are 54x54 from (254 + 56c, 48 + 56r).
constexpr float kLewo = 256.f;
constexpr float kGora = 50.f;
constexpr float kSkok = 56.f;
constexpr float kBok = 50.f;
constexpr float kObwodka = 2.f;

// The rows or columns whose bounds a span [poczatek, koniec) can overlap. Testing only these
// finds exactly the cells a scan of all 81 would, without taking 81 cells' bounds per click.
void zakres(float poczatek, float koniec, float pierwsza, int& od, int& do_) {
    const float bok = kBok + 2.f * kObwodka;
    od = std::max(0, static_cast<int>(std::floor((poczatek - pierwsza - bok) / kSkok)));
    do_ = std::min(8, static_cast<int>(std::ceil((koniec - pierwsza) / kSkok)));
}

struct POLE {
    int wiersz;
    int kolumna;
};

// The cell under the probe: the first, in row order, whose bounds (outline included) overlap
// the probe's with positive width and height. The bounds of neighbouring cells stand 2 px
// apart and the game's probe is under 2 px across, so no press ever meets a second one.
std::optional<POLE> pole_pod(const sf::RectangleShape (&pola)[9][9],
                             const sf::CircleShape& kursor) {
    const sf::FloatRect sonda = kursor.getGlobalBounds();
    const KRAWEDZIE brzegi = krawedzie(sonda);
    int r0, r1, c0, c1;
    zakres(brzegi.lewo, brzegi.prawo, kLewo - kObwodka, c0, c1);
    zakres(brzegi.gora, brzegi.dol, kGora - kObwodka, r0, r1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (nachodza(pola[r][c].getGlobalBounds(), sonda)) {
                return POLE{r, c};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The selected cell and the run's cells are read only while they mean something, and the next
// colours are drawn before their first use; they start defined all the same, so a slip in that
// order shows as cell (0, 0) or colour 0, the same on every run.
PLANSZA::PLANSZA()
    : wylosowane{},
      brak_linii(true),
      liczba_kolorow(5),
      zaznaczony_wiersz(0),
      zaznaczona_kolumna(0),
      zaznaczona(false),
      adresy{} {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            sf::RectangleShape& pole = pola[r][c];
            pole.setPosition({kLewo + kSkok * c, kGora + kSkok * r});
            pole.setSize({kBok, kBok});
            pole.setFillColor(sf::Color(100, 100, 100, 255));
            pole.setOutlineThickness(kObwodka);
            pole.setOutlineColor(sf::Color(200, 200, 200, 255));
            siatka[r][c].ksztalt.setPosition({kLewo + 4.f + kSkok * c, kGora + 4.f + kSkok * r});
        }
    }
}

PLANSZA::~PLANSZA() {
    punkty.dodaj_wynik(liczba_kolorow);
}

void PLANSZA::wyswietl_pola(sf::RenderWindow* okno) {
    for (auto& wiersz : pola) {
        for (auto& pole : wiersz) {
            okno->draw(pole);
        }
    }
    for (auto& wiersz : siatka) {
        for (auto& kulka : wiersz) {
            if (kulka.zajeta) {
                okno->draw(kulka.ksztalt);
                if (znaki_kolorow) {
                    rysuj_znak(*okno, kulka);
                }
            }
        }
    }
}

int PLANSZA::ile_wolnych() {
    int wolne = 0;
    for (auto& wiersz : siatka) {
        for (auto& kulka : wiersz) {
            wolne += kulka.zajeta ? 0 : 1;
        }
    }
    return wolne;
}

void PLANSZA::wyczysc_siatke() {
    for (auto& wiersz : siatka) {
        for (auto& kulka : wiersz) {
            kulka.zajeta = false;
            kulka.kolor = 0;
        }
    }
}

// ---- Selecting and moving -------------------------------------------------------------

void PLANSZA::zaznaczanie(sf::CircleShape& kursor) {
    const std::optional<POLE> pole = pole_pod(pola, kursor);
    if (!pole || !siatka[pole->wiersz][pole->kolumna].zajeta) {
        return;  // no cell, or an empty one: the selection stays as it was
    }
    const auto [r, c] = *pole;
    KULKA& kulka = siatka[r][c];
    if (zaznaczona && !kulka.wybrana) {
        odznacz_kulke();
    }
    zaznaczony_wiersz = r;
    zaznaczona_kolumna = c;
    zaznaczona = true;
    if (!kulka.wybrana) {
        zaznacz_kulke(r, c);
    }
}

void PLANSZA::zaznacz_kulke(int wiersz, int kolumna) {
    KULKA& kulka = siatka[wiersz][kolumna];
    kulka.ksztalt.setRadius(18.f);
    kulka.ksztalt.move({2.f, 2.f});
    kulka.wybrana = true;
}

void PLANSZA::odznacz_kulke() {
    KULKA& kulka = siatka[zaznaczony_wiersz][zaznaczona_kolumna];
    kulka.ksztalt.move({-2.f, -2.f});
    kulka.ksztalt.setRadius(21.f);
    kulka.wybrana = false;
}

bool PLANSZA::przestawienie(sf::CircleShape& kursor) {
    const std::optional<POLE> pole = pole_pod(pola, kursor);
    // Only an empty cell can take the ball; an occupied one is not worth a search.
    if (!pole || siatka[pole->wiersz][pole->kolumna].zajeta) {
        return false;
    }
    const auto [r, c] = *pole;
    short odwiedzone[11][11];
    wyczysc_odwiedzone(odwiedzone);
    if (!droga_wolna(zaznaczona_kolumna, zaznaczony_wiersz, c, r, odwiedzone)) {
        return false;
    }
    if (zaznaczona) {
        odznacz_kulke();
    }
    KULKA& cel = siatka[r][c];
    KULKA& zrodlo = siatka[zaznaczony_wiersz][zaznaczona_kolumna];
    cel.zajeta = true;
    cel.kolor = zrodlo.kolor;
    cel.zmien_kolor();
    zrodlo.zajeta = false;
    zrodlo.kolor = 0;
    zaznaczona = false;
    return true;
}

void PLANSZA::wyczysc_odwiedzone(short (*odwiedzone)[11]) {
    for (int i = 0; i < 11; ++i) {
        for (int j = 0; j < 11; ++j) {
            odwiedzone[i][j] = 0;
        }
    }
    for (int i = 0; i < 11; ++i) {
        odwiedzone[i][0] = odwiedzone[i][10] = odwiedzone[0][i] = odwiedzone[10][i] = 8;
    }
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            odwiedzone[r + 1][c + 1] = siatka[r][c].zajeta ? 1 : 0;
        }
    }
}

bool PLANSZA::droga_wolna(int kolumna_startu, int wiersz_startu, int kolumna_celu, int wiersz_celu,
                          short (*odwiedzone)[11]) {
    ++kolumna_startu;
    ++wiersz_startu;
    ++kolumna_celu;
    ++wiersz_celu;
    odwiedzone[wiersz_startu][kolumna_startu] = 5;

    // Each cell enters the queue at most once, so a flat array of (row, column) pairs
    // is a complete FIFO and the search allocates nothing.
    short kolejka[2 * 11 * 11];
    int poczatek = 0;
    int koniec = 0;
    kolejka[koniec++] = static_cast<short>(wiersz_startu);
    kolejka[koniec++] = static_cast<short>(kolumna_startu);
    static const int kroki[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // right, left, down, up
    while (poczatek < koniec) {
        const int r = kolejka[poczatek++];
        const int c = kolejka[poczatek++];
        if (r == wiersz_celu && c == kolumna_celu) {
            return true;
        }
        for (const auto& krok : kroki) {
            const int nr = r + krok[0];
            const int nc = c + krok[1];
            if (odwiedzone[nr][nc] == 0) {
                odwiedzone[nr][nc] = 2;
                kolejka[koniec++] = static_cast<short>(nr);
                kolejka[koniec++] = static_cast<short>(nc);
            }
        }
    }
    return false;
}

// ---- Lines ------------------------------------------------------------------------------

void PLANSZA::sprawdzanie() {
    brak_linii = true;
    sprawdzanie_poziom();
    sprawdzanie_pion();
    sprawdzanie_skos_l1();
    sprawdzanie_skos_l2();
    sprawdzanie_skos_p1();
    sprawdzanie_skos_p2();
}

void PLANSZA::sprawdzanie_poziom() {
    for (int r = 0; r < 9; ++r) {
        sprawdz_linie(r, 0, 0, 1, 9);
    }
}

void PLANSZA::sprawdzanie_pion() {
    for (int c = 0; c < 9; ++c) {
        sprawdz_linie(0, c, 1, 0, 9);
    }
}

void PLANSZA::sprawdzanie_skos_l1() {
    for (int s = 4; s <= 8; ++s) {
        sprawdz_linie(0, s, 1, -1, s + 1);
    }
}

void PLANSZA::sprawdzanie_skos_l2() {
    for (int s = 9; s <= 12; ++s) {
        sprawdz_linie(s - 8, 8, 1, -1, 17 - s);
    }
}

void PLANSZA::sprawdzanie_skos_p1() {
    for (int d = 4; d >= 0; --d) {
        sprawdz_linie(0, d, 1, 1, 9 - d);
    }
}

void PLANSZA::sprawdzanie_skos_p2() {
    for (int d = 1; d <= 4; ++d) {
        sprawdz_linie(d, 0, 1, 1, 9 - d);
    }
}

void PLANSZA::sprawdz_linie(int wiersz, int kolumna, int krok_w, int krok_k, int dlugosc) {
    int dlugosc_serii = 0;
    int poprzedni = 0;
    for (int k = 0; k < dlugosc; ++k) {
        const int r = wiersz + k * krok_w;
        const int c = kolumna + k * krok_k;
        const int kod = siatka[r][c].kolor;
        if (k > 0 && kod == poprzedni) {
            adresy[dlugosc_serii][0] = r;
            adresy[dlugosc_serii][1] = c;
            ++dlugosc_serii;
        } else {
            // A run is judged once, when something else follows it; empty runs never count.
            if (poprzedni != 0 && dlugosc_serii >= 5) {
                wyczysc_zelvon(dlugosc_serii);
            }
            adresy[0][0] = r;
            adresy[0][1] = c;
            dlugosc_serii = 1;
        }
        if (k == dlugosc - 1 && kod != 0 && dlugosc_serii >= 5) {
            wyczysc_zelvon(dlugosc_serii);
        }
        poprzedni = kod;
    }
}

void PLANSZA::wyczysc_zelvon(int& dlugosc) {
    if (dlugosc >= 5 && dlugosc <= 9) {
        punkty.wynik += liczba_kolorow + 2 * (dlugosc - 5);
    }
    brak_linii = false;
    for (int k = 0; k < dlugosc; ++k) {
        KULKA& kulka = siatka[adresy[k][0]][adresy[k][1]];
        kulka.zajeta = false;
        kulka.kolor = 0;
    }
    dlugosc = 0;
}

// ---- New balls --------------------------------------------------------------------------

void PLANSZA::wylosuj_nowe() {
    for (int& kod : wylosowane) {
        kod = std::rand() % liczba_kolorow + 1;
    }
}

void PLANSZA::wstaw_wylosowane() {
    int ile = ile_wolnych();
    if (ile > 3) {
        ile = 3;
    }
    for (int i = 0; i < ile; ++i) {
        // Drawing row and column independently hits every cell alike, so the accepted
        // cell is spread evenly over the empty ones.
        int r;
        int c;
        do {
            r = std::rand() % 9;
            c = std::rand() % 9;
        } while (siatka[r][c].zajeta);
        KULKA& kulka = siatka[r][c];
        kulka.kolor = wylosowane[i];
        kulka.zmien_kolor();
        kulka.zajeta = true;
    }
}
