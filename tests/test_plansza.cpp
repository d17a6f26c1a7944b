// The board's rules: balls and their colours, the board's geometry and hit areas,
// selecting and moving along free paths, lines of five and their points, new balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plansza.h"
#include "wspolne.h"
#include "zgodnosc_sfml.h"

namespace {

// Exercises a 9x9 ball board by arranging a PLANSZA, calling its methods and comparing the grid,
// flags and score left behind. Pictures are nine strings, one per row, with '.' for an empty cell
// and a digit for a ball's colour code; ustaw loads one and obraz reads one back. Clicks pass
// through zaznaczanie and then przestawienie, lines through sprawdzanie, and new balls through
// wstaw_wylosowane, which takes its colours from wylosowane. Destroying a board offers
// punkty.wynik to the records file, so some tests zero it first. The table here is indexed by
// colour code, with slot 0 as filler so that codes 1 to 7 need no offset.
const sf::Color kKolory[8] = {sf::Color::Transparent,   sf::Color(255, 0, 0),
                              sf::Color(0, 255, 0),     sf::Color(255, 255, 0),
                              sf::Color(0, 0, 255),     sf::Color(0, 255, 255),
                              sf::Color(255, 255, 255), sf::Color(255, 0, 255)};

// ---- Balls ------------------------------------------------------------------------------

TEST(Kulka, StartsWhiteWithABlackOutlineAndNoColour) {
    KULKA kulka;
    EXPECT_EQ(kulka.ksztalt.getRadius(), 21.f);
    EXPECT_EQ(kulka.ksztalt.getPointCount(), 30u);
    EXPECT_EQ(kulka.ksztalt.getOutlineThickness(), 2.f);
    EXPECT_EQ(kulka.ksztalt.getOutlineColor(), sf::Color::Black);
    EXPECT_EQ(kulka.ksztalt.getFillColor(), sf::Color::White);
    EXPECT_EQ(kulka.ksztalt.getPosition(), sf::Vector2f(0.f, 0.f));
    // White is also the fill of code 6, so the fill alone cannot tell whether a ball is there;
    // zajeta and kolor carry that.
    EXPECT_FALSE(kulka.zajeta);
    EXPECT_FALSE(kulka.wybrana);
    EXPECT_EQ(kulka.kolor, 0);
}

TEST(Kulka, CodesOneToSevenPaintTheirColourOthersLeaveTheFill) {
    KULKA kulka;
    for (int kod = 1; kod <= 7; ++kod) {
        kulka.kolor = kod;
        // Setting kolor changes nothing on screen by itself; the fill follows only when
        // zmien_kolor is called.
        kulka.zmien_kolor();
        EXPECT_EQ(kulka.ksztalt.getFillColor(), kKolory[kod]) << "code " << kod;
        // Values just outside the range on both sides, plus a far one, are tried after every valid
        // code. The fill must stay that of the last valid code, so code 3 followed by 8 still
        // shows yellow, and kolor keeps the foreign value uncorrected.
        for (int obcy : {0, 8, -1, 100}) {
            kulka.kolor = obcy;
            kulka.zmien_kolor();
            EXPECT_EQ(kulka.ksztalt.getFillColor(), kKolory[kod]) << kod << " then " << obcy;
            EXPECT_EQ(kulka.kolor, obcy);
        }
    }
    EXPECT_EQ(kulka.ksztalt.getRadius(), 21.f);
}

// ---- Board: geometry, counting, emptying ------------------------------------------------

class Plansza : public WKatalogu {};

TEST_F(Plansza, IsBuiltEmptyWithEveryCellAndBallInPlace) {
    PLANSZA plansza;
    EXPECT_EQ(plansza.ile_wolnych(), 81);
    EXPECT_EQ(plansza.liczba_kolorow, 5);
    EXPECT_FALSE(plansza.zaznaczona);
    EXPECT_TRUE(plansza.brak_linii);
    EXPECT_EQ(plansza.punkty.wynik, 0);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const sf::RectangleShape& pole = plansza.pola[r][c];
            // The step of 56 is the 50 pixel cell, its 2 pixel outline on both sides and a 2 pixel
            // gap. Cell (1, 2) therefore sits at x = 256 + 112 = 368 and y = 50 + 56 = 106.
            EXPECT_EQ(pole.getPosition(), sf::Vector2f(256.f + 56 * c, 50.f + 56 * r));
            EXPECT_EQ(pole.getSize(), sf::Vector2f(50.f, 50.f));
            EXPECT_EQ(pole.getFillColor(), sf::Color(100, 100, 100));
            EXPECT_EQ(pole.getOutlineThickness(), 2.f);
            EXPECT_EQ(pole.getOutlineColor(), sf::Color(200, 200, 200));
            const sf::CircleShape& ksztalt = plansza.siatka[r][c].ksztalt;
            // A ball of radius 21 is 42 pixels wide, so an offset of 4 from the cell's corner
            // centres it: (50 - 42) / 2 = 4.
            EXPECT_EQ(ksztalt.getPosition(), sf::Vector2f(260.f + 56 * c, 54.f + 56 * r));
            EXPECT_EQ(ksztalt.getRadius(), 21.f);
        }
    }
    // SFML draws a positive outline outside the shape and counts it in the global bounds: the
    // corner moves from 256 to 254 and the size grows from 50 to 54. The first cell then ends at
    // 308 and the next one starts at 310.
    const sf::FloatRect granice = plansza.pola[0][0].getGlobalBounds();
    EXPECT_EQ(granice, sf::FloatRect(254.f, 48.f, 54.f, 54.f));
    EXPECT_EQ(krawedzie(plansza.pola[0][1].getGlobalBounds()).lewo, 310.f);
    EXPECT_EQ(krawedzie(plansza.pola[1][0].getGlobalBounds()).gora, 104.f);
}

// A press at whole pixel (x, y) hits cell (r, c) exactly when 252+56c < x < 308+56c and
// 46+56r < y < 102+56r; never two cells.
std::optional<std::pair<int, int>> oczekiwane_pole(int x, int y) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // All bounds are strict, so neighbouring ranges meet in a pixel that belongs to
            // neither: x = 307 is column 0, 308 is no column and 309 is column 1.
            if (252 + 56 * c < x && x < 308 + 56 * c && 46 + 56 * r < y && y < 102 + 56 * r) {
                return std::make_pair(r, c);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> zaznaczone_po_kliknieciu(PLANSZA& plansza, int x, int y) {
    // A click that hits no cell leaves an earlier selection in place, so the old one is wiped
    // first; otherwise a miss would report the cell of the previous click.
    plansza.zaznaczona = false;
    for (auto& wiersz : plansza.siatka) {
        for (auto& kulka : wiersz) {
            if (kulka.wybrana) {
                kulka.wybrana = false;
                kulka.ksztalt.setRadius(21.f);
            }
        }
    }
    sf::CircleShape kursor = kursor_w(static_cast<float>(x), static_cast<float>(y));
    plansza.zaznaczanie(kursor);
    if (!plansza.zaznaczona) {
        return std::nullopt;
    }
    return std::make_pair(plansza.zaznaczony_wiersz, plansza.zaznaczona_kolumna);
}

TEST_F(Plansza, WholePixelPressesHitTheCellUnderThemOrNone) {
    PLANSZA plansza;
    // An empty cell cannot be selected, so every cell gets a ball. A press that selects nothing
    // then means that no cell was hit.
    ustaw(plansza, {"111111111", "111111111", "111111111", "111111111", "111111111", "111111111",
                    "111111111", "111111111", "111111111"});
    // Sweep across a row of cells and down a column of cells, edges and gaps included.
    for (int y : {47, 75, 101, 102, 103, 104, 440, 545, 549, 550}) {
        // The columns respond from x = 253 to 755, so the sweep starts and ends well outside the
        // board on both sides.
        for (int x = 240; x <= 770; ++x) {
            // ASSERT rather than EXPECT ends the test at the first wrong pixel, instead of
            // printing thousands of failures for one shifted edge.
            ASSERT_EQ(zaznaczone_po_kliknieciu(plansza, x, y), oczekiwane_pole(x, y))
                << "press at " << x << "," << y;
        }
    }
    // These are the first, middle and last pixels of column 0, the dead pixel 308, the first two
    // of column 1, the dead pixel 700 between columns 7 and 8, and the last pixel of column 8. The
    // y range again runs past both ends of the board.
    for (int x : {253, 281, 307, 308, 309, 310, 700, 755}) {
        for (int y = 30; y <= 570; ++y) {
            ASSERT_EQ(zaznaczone_po_kliknieciu(plansza, x, y), oczekiwane_pole(x, y))
                << "press at " << x << "," << y;
        }
    }
}

TEST_F(Plansza, EveryNumberItHoldsStartsDefined) {
    // Two boards built over memory filled with different bytes agree in the members that are
    // read only later (the selection's cell, the next colours, the run's cells): none of them
    // is left as the memory happened to be.
    static_assert(alignof(PLANSZA) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // These arrays own raw bytes only. Releasing them does not run the board's destructor, which
    // is why it is called by hand at the end, while the storage still exists.
    std::unique_ptr<unsigned char[]> pamiec[2];
    PLANSZA* plansze[2];
    for (int i = 0; i < 2; ++i) {
        pamiec[i] = std::make_unique<unsigned char[]>(sizeof(PLANSZA));
        // Volatile, so that the compiler cannot drop the fill as dead before the constructor.
        volatile unsigned char* bajty = pamiec[i].get();
        for (std::size_t k = 0; k < sizeof(PLANSZA); ++k) {
            bajty[k] = i == 0 ? 0x00 : 0xA5;
        }
        // Without parentheses the object is default-initialised, so the language does not zero it
        // beforehand. A member the constructor forgot would keep 0x00 in one board and 0xA5 in the
        // other, and the comparisons below would differ.
        plansze[i] = new (pamiec[i].get()) PLANSZA;
    }
    const PLANSZA& a = *plansze[0];
    const PLANSZA& b = *plansze[1];
    // Only agreement between the two boards is required, not a particular starting value, so the
    // constructor may change its defaults without breaking this test.
    EXPECT_EQ(a.zaznaczony_wiersz, b.zaznaczony_wiersz);
    EXPECT_EQ(a.zaznaczona_kolumna, b.zaznaczona_kolumna);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.wylosowane[i], b.wylosowane[i]) << i;
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(a.adresy[k][0], b.adresy[k][0]) << k;
        EXPECT_EQ(a.adresy[k][1], b.adresy[k][1]) << k;
    }
    for (PLANSZA* plansza : plansze) {
        plansza->~PLANSZA();
    }
}

TEST_F(Plansza, CountsEmptyCellsAndEmptiesTheGridAlone) {
    PLANSZA plansza;
    ustaw(plansza, {"123456712", "234567123", "345671234", "456712345", "567123456", "671234567",
                    "712345671", "123456712", "234567123"});
    EXPECT_EQ(plansza.ile_wolnych(), 0);
    // Only zajeta is cleared while kolor keeps its digit, which shows that counting goes by the
    // occupied flag and not by the colour.
    plansza.siatka[3][5].zajeta = false;
    plansza.siatka[8][8].zajeta = false;
    EXPECT_EQ(plansza.ile_wolnych(), 2);

    plansza.punkty.wynik = 0;  // nothing to record on the way out
    // The next colours and the colour count get values of their own, with 7 differing from the
    // initial 5, so that a wyczysc_siatke that reset more than the grid would be noticed.
    plansza.wylosowane[0] = 2;
    plansza.wylosowane[1] = 4;
    plansza.wylosowane[2] = 6;
    plansza.liczba_kolorow = 7;
    plansza.wyczysc_siatke();
    EXPECT_EQ(plansza.ile_wolnych(), 81);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(plansza.siatka[r][c].kolor, 0);
        }
    }
    // Fills are left alone: an absent ball is not drawn, and the next one sets its own.
    EXPECT_EQ(plansza.siatka[0][0].ksztalt.getFillColor(), kKolory[1]);
    EXPECT_EQ(plansza.liczba_kolorow, 7);
    EXPECT_EQ(plansza.wylosowane[1], 4);
}

TEST_F(Plansza, DestructionOffersTheScoreForItsNumberOfColours) {
    {
        // The inner scope ends the board's life before the file is read, because the score is
        // written by the destructor.
        PLANSZA plansza;
        plansza.liczba_kolorow = 4;
        plansza.punkty.wynik = 23;
    }
    // With 4 colours the score of 23 lands on the second of five lines, and the other lines hold
    // 0.
    EXPECT_EQ(czytaj("wyniki.dat"), "0\n23\n0\n0\n0\n");
}

// ---- Selecting and moving ---------------------------------------------------------------

// One left click in the playing state, as the game loop drives the board.
bool klik(PLANSZA& plansza, sf::CircleShape kursor) {
    // The order matters: a click on a ball selects it first, and przestawienie then gets that same
    // occupied cell and reports no move. A click on an empty cell leaves the selection alone, so
    // the second call can move the selected ball there. The result is true only when a ball has
    // moved.
    plansza.zaznaczanie(kursor);
    return plansza.zaznaczona && plansza.przestawienie(kursor);
}

// Checks the flag, the radius and the position together, as selecting changes all three and
// deselecting must undo all three. The ball of cell (1, 2) rests at (372, 110) with radius 21 and,
// when selected, sits at (374, 112) with radius 18. Comparing with absolute positions also catches
// a shift that is applied twice or never taken back.
void oczekuj_wygladu(const PLANSZA& plansza, int r, int c, bool wybrana) {
    const KULKA& kulka = plansza.siatka[r][c];
    EXPECT_EQ(kulka.wybrana, wybrana) << r << "," << c;
    EXPECT_EQ(kulka.ksztalt.getRadius(), wybrana ? 18.f : 21.f) << r << "," << c;
    const float przesuniecie = wybrana ? 2.f : 0.f;
    EXPECT_EQ(kulka.ksztalt.getPosition(),
              sf::Vector2f(260.f + 56 * c + przesuniecie, 54.f + 56 * r + przesuniecie))
        << r << "," << c;
}

// Counts over the whole grid, so a ball still marked after the selection has passed to another one
// is found as well.
int wybranych(const PLANSZA& plansza) {
    return policz_kulki(plansza, [](const KULKA& kulka) { return kulka.wybrana; });
}

class Ruch : public WKatalogu {};

// The selection's transitions: the clicked cell, what is selected afterwards, and
// whether the ball moved.
TEST_F(Ruch, SelectionFollowsTheClickTable) {
    // One picture serves every case: eight balls of colour 3 form a ring around the empty cell (5,
    // 5), which makes it unreachable, while the ball at (0, 0) has an open way to (8, 8).
    const Obraz poczatek = {"1.2......", ".........", ".........", ".........", "....333..",
                            "....3.3..", "....333..", ".........", "........."};
    struct Przypadek {
        const char* opis;
        std::optional<std::pair<int, int>> przed;  // selected before the click
        std::optional<std::pair<int, int>> klik;   // clicked cell, none: outside the board
        std::optional<std::pair<int, int>> po;
        bool ruch;
    };
    const Przypadek przypadki[] = {
        {"none, a ball", std::nullopt, std::make_pair(0, 2), std::make_pair(0, 2), false},
        {"none, an empty cell", std::nullopt, std::make_pair(3, 3), std::nullopt, false},
        {"none, no cell", std::nullopt, std::nullopt, std::nullopt, false},
        {"same ball again", std::make_pair(0, 0), std::make_pair(0, 0), std::make_pair(0, 0),
         false},
        {"another ball", std::make_pair(0, 0), std::make_pair(4, 4), std::make_pair(4, 4), false},
        {"reachable empty cell", std::make_pair(0, 0), std::make_pair(8, 8), std::nullopt, true},
        {"enclosed empty cell", std::make_pair(0, 0), std::make_pair(5, 5), std::make_pair(0, 0),
         false},
        {"no cell", std::make_pair(0, 0), std::nullopt, std::make_pair(0, 0), false},
    };
    // Each case gets a new board, so a move or selection from one case cannot leak into the next.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PLANSZA plansza;
        ustaw(plansza, poczatek);
        if (p.przed) {
            // The earlier selection is made by a real click instead of setting fields, so the ball
            // starts with the size and shift that a selection gives it.
            klik(plansza, kursor_na(p.przed->first, p.przed->second));
        }
        // The point (100, 560) lies left of the first column, which starts to respond at x = 253,
        // so it hits no cell.
        const bool ruch =
            klik(plansza, p.klik ? kursor_na(p.klik->first, p.klik->second) : kursor_w(100, 560));
        EXPECT_EQ(ruch, p.ruch);
        EXPECT_EQ(plansza.zaznaczona, p.po.has_value());
        EXPECT_EQ(wybranych(plansza), p.po ? 1 : 0);
        if (p.po) {
            EXPECT_EQ(plansza.zaznaczony_wiersz, p.po->first);
            EXPECT_EQ(plansza.zaznaczona_kolumna, p.po->second);
            oczekuj_wygladu(plansza, p.po->first, p.po->second, true);
        }
        // An empty optional differs from any cell, so this branch covers both a selection passed
        // to another ball and one ended by a move. After a move, (0, 0) is empty, yet its shape
        // must still be back to normal size and place.
        if (p.przed && p.po != p.przed) {
            oczekuj_wygladu(plansza, p.przed->first, p.przed->second, false);
        }
        Obraz oczekiwany = poczatek;
        if (p.ruch) {
            oczekiwany[0][0] = '.';
            oczekiwany[8][8] = '1';
        }
        EXPECT_EQ(jako_tekst(obraz(plansza)), jako_tekst(oczekiwany));
    }
}

TEST_F(Ruch, MovesOnlyAlongOrthogonalPathsOfEmptyCells) {
    struct Przypadek {
        const char* opis;
        Obraz plansza;  // 'S' the selected ball, 'T' the target cell
        bool ruch;
    };
    // In the open maze the way goes down to row 4, up column 3 to the top row, down the right
    // side, along the bottom row and in through (7, 0). It then reaches the target at (2, 5) from
    // below by way of (5, 5). The shut maze differs in that one cell, so only the whole path
    // decides the result. The wall case has nine equal balls in a row, and they must survive: a
    // refused move does not clear lines.
    const Przypadek przypadki[] = {
        {"blocked corner: no diagonal steps",
         {"S1.......", "1T.......", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false},
        {"next cell",
         {"ST.......", "1........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true},
        {"winding path through a maze",
         {"S.1......", "1.1.111..", "..1.1T1..", ".11.1.1..", "....1.1..", "1111..1..", "......1..",
          ".111111..", "........."},
         true},
        {"maze with its door shut",
         {"S.1......", "1.1.111..", "..1.1T1..", ".11.1.1..", "....1.1..", "1111.11..", "......1..",
          ".111111..", "........."},
         false},
        {"the far corner of an empty board",
         {"S........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........T"},
         true},
        {"a wall across the board",
         {"S........", ".........", ".........", ".........", "111111111", ".........", ".........",
          ".........", "....T...."},
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PLANSZA plansza;
        // The table is const, so the markers are replaced in a copy, which later serves as the
        // expected picture when the move is refused.
        Obraz obraz_planszy = p.plansza;
        int sr = 0, sc = 0, tr = 0, tc = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                char& z = obraz_planszy[r][c];
                if (z == 'S') {
                    // The other balls are all of colour 1, so colour 4 identifies the moved ball
                    // at its destination.
                    sr = r, sc = c, z = '4';
                } else if (z == 'T') {
                    tr = r, tc = c, z = '.';
                }
            }
        }
        ustaw(plansza, obraz_planszy);
        klik(plansza, kursor_na(sr, sc));
        // Without a selection the second click could not move anything, and the cases that expect
        // no move would pass for the wrong reason.
        ASSERT_TRUE(plansza.zaznaczona);
        EXPECT_EQ(klik(plansza, kursor_na(tr, tc)), p.ruch);
        if (p.ruch) {
            EXPECT_FALSE(plansza.zaznaczona);
            // The cell left behind must lose both the occupied flag and the colour code, since
            // each is stored separately.
            EXPECT_FALSE(plansza.siatka[sr][sc].zajeta);
            EXPECT_EQ(plansza.siatka[sr][sc].kolor, 0);
            EXPECT_TRUE(plansza.siatka[tr][tc].zajeta);
            EXPECT_EQ(plansza.siatka[tr][tc].kolor, 4);
            // The fill belongs to the target cell's own shape and does not follow from kolor, so
            // the move has to repaint it.
            EXPECT_EQ(plansza.siatka[tr][tc].ksztalt.getFillColor(), kKolory[4]);
            oczekuj_wygladu(plansza, tr, tc, false);
            // Each cell keeps its own ball object, so the emptied cell must also return to radius
            // 21 and its resting position, or the next ball placed there would be drawn small and
            // shifted.
            oczekuj_wygladu(plansza, sr, sc, false);
        } else {
            EXPECT_TRUE(plansza.zaznaczona);
            EXPECT_EQ(jako_tekst(obraz(plansza)), jako_tekst(obraz_planszy));
        }
    }
}

TEST_F(Ruch, SearchGridHasItsBorderAndMarksWhatItReached) {
    PLANSZA plansza;
    ustaw(plansza, {"11.......", "1........", ".........", ".........", ".........", ".........",
                    ".........", ".........", "........1"});
    // The array starts uninitialised, and wyczysc_odwiedzone has to fill it before each search. It
    // is two cells larger than the board each way: board cell (r, c) is stored at [r + 1][c + 1],
    // and the border of 8 stands around it.
    short odwiedzone[11][11];
    plansza.wyczysc_odwiedzone(odwiedzone);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(odwiedzone[0][i], 8);
        EXPECT_EQ(odwiedzone[10][i], 8);
        EXPECT_EQ(odwiedzone[i][0], 8);
        EXPECT_EQ(odwiedzone[i][10], 8);
    }
    // A ball on the board is entered as 1 and an empty cell as 0; cell (0, 2), for example, is
    // found at [1][3].
    EXPECT_EQ(odwiedzone[1][1], 1);
    EXPECT_EQ(odwiedzone[1][3], 0);
    EXPECT_EQ(odwiedzone[9][9], 1);

    // Same start and target: found at the first step, nothing else visited.
    EXPECT_TRUE(plansza.droga_wolna(4, 4, 4, 4, odwiedzone));
    // The start is marked 5, here at [5][5] for cell (4, 4).
    EXPECT_EQ(odwiedzone[5][5], 5);
    EXPECT_EQ(odwiedzone[5][6], 0);

    // The corner ball is walled in: the search reaches nothing and reports no path.
    plansza.wyczysc_odwiedzone(odwiedzone);
    // The start may itself hold a ball, as it does in a real move, and its 1 is overwritten with
    // 5. Both neighbours on the board, (0, 1) and (1, 0), are balls and the other two sides are
    // border, so the target at [1][3] keeps its 0.
    EXPECT_FALSE(plansza.droga_wolna(0, 0, 2, 0, odwiedzone));
    EXPECT_EQ(odwiedzone[1][1], 5);
    EXPECT_EQ(odwiedzone[1][3], 0);

    // Arguments are (column, row) pairs: from (row 0, column 2) to (row 7, column 8).
    plansza.wyczysc_odwiedzone(odwiedzone);
    EXPECT_TRUE(plansza.droga_wolna(2, 0, 8, 7, odwiedzone));
    EXPECT_EQ(odwiedzone[1][3], 5);
    // Row 7, column 8 becomes [8][9], and a target that the search reached holds 2.
    EXPECT_EQ(odwiedzone[8][9], 2);
    EXPECT_EQ(odwiedzone[9][9], 1);  // a ball is never entered
}

// ---- Lines ------------------------------------------------------------------------------

class Linie : public WKatalogu {};

// Covers which runs are removed in each direction, in what order, and for how many points. The
// picture after removal is checked along with the score, as two different removals could give the
// same total.
TEST_F(Linie, RemoveRunsOfFiveOrMoreAndScoreThem) {
    struct Przypadek {
        const char* opis;
        int kolory;
        Obraz przed;
        Obraz po;
        int punkty;
    };
    // A run of n balls with k colours in play scores k + 2 * (n - 5). Nine balls with 5 colours
    // give 5 + 8 = 13, seven with 7 colours give 7 + 4 = 11, and nine with 3 colours give 3 + 8 =
    // 11. Each run is scored separately and the points add up. The pictures also hold a ball code
    // above the colour count, 6 with 5 colours, and it still forms a line.
    const Przypadek przypadki[] = {
        {"four in a row stay",
         5,
         {".........", ".........", "..1111...", ".........", ".........", ".........", ".........",
          ".........", "........."},
         {".........", ".........", "..1111...", ".........", ".........", ".........", ".........",
          ".........", "........."},
         0},
        {"five against the right edge",
         5,
         {".........", ".........", "....22222", ".........", ".........", ".........", ".........",
          ".........", "........."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"five red ended by a green ball",
         5,
         {".........", ".........", "111112...", ".........", ".........", ".........", ".........",
          ".........", "........."},
         {".........", ".........", ".....2...", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"a full row of nine scores once",
         5,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "333333333"},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         13},
        {"five red then four green",
         5,
         {".........", "111112222", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         {".........", ".....2222", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"seven in a column with seven colours",
         7,
         {"........7", "........7", "........7", "........7", "........7", "........7", "........7",
          ".........", "........."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         11},
        {"L sharing a corner: the row goes, four of the column stay",
         5,
         {".........", ".........", ".........", ".........", "11111....", "....1....", "....1....",
          "....1....", "....1...."},
         {".........", ".........", ".........", ".........", ".........", "....1....", "....1....",
          "....1....", "....1...."},
         5},
        {"row and a column of six sharing its end: 5 + 5",
         5,
         {".........", ".........", ".........", "1........", "1........", "1........", "1........",
          "1........", "11111...."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         10},
        {"a cross: the row goes, the column is cut",
         5,
         {".........", ".........", "....1....", "....1....", "..11111..", "....1....", "....1....",
          ".........", "........."},
         {".........", ".........", "....1....", "....1....", ".........", "....1....", "....1....",
          ".........", "........."},
         5},
        {"a row and a diagonal sharing a ball",
         5,
         {"1........", ".1.......", "..1......", "...1.....", "....11111", ".........", ".........",
          ".........", "........."},
         {"1........", ".1.......", "..1......", "...1.....", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"a column and two diagonals crossing in one cell: column, anti-diagonal, diagonal",
         // The column takes the diagonal's lowest ball, the anti-diagonal of six then cuts what
         // is left of it: 5 + 7. Any other order of the three scans leaves another picture.
         5,
         {"...1.....", "....1...1", ".....1.11", "......1.1", ".....1.11", "....1...1", "...1.....",
          "..1......", "........."},
         {"...1.....", "....1....", ".....1...", ".........", ".......1.", ".........", ".........",
          ".........", "........."},
         12},
        {"a star: only the row goes",
         5,
         {"4...4...4", ".4..4..4.", "..4.4.4..", "...444...", "444444444", "...444...", "..4.4.4..",
          ".4..4..4.", "4...4...4"},
         {"4...4...4", ".4..4..4.", "..4.4.4..", "...444...", ".........", "...444...", "..4.4.4..",
          ".4..4..4.", "4...4...4"},
         13},
        {"two separate lines with three colours: 3 + 5",
         3,
         {"22222....", ".........", ".........", "........3", "........3", "........3", "........3",
          "........3", "........3"},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         8},
        {"shortest anti-diagonal at the top",
         5,
         {"....5....", "...5.....", "..5......", ".5.......", "5........", ".........", ".........",
          ".........", "........."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"shortest anti-diagonal at the bottom",
         5,
         {".........", ".........", ".........", ".........", "........6", ".......6.", "......6..",
          ".....6...", "....6...."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"shortest diagonal at the top",
         5,
         {"....2....", ".....2...", "......2..", ".......2.", "........2", ".........", ".........",
          ".........", "........."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"shortest diagonal at the bottom",
         5,
         {".........", ".........", ".........", ".........", "3........", ".3.......", "..3......",
          "...3.....", "....3...."},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         5},
        {"four-cell corner diagonals are never lines",
         5,
         {"...1.....", "..1......", ".1.......", "1........", ".........", ".........", ".........",
          ".........", "........."},
         {"...1.....", "..1......", ".1.......", "1........", ".........", ".........", ".........",
          ".........", "........."},
         0},
        {"a line of nine down the main diagonal",
         3,
         {"1........", ".1.......", "..1......", "...1.....", "....1....", ".....1...", "......1..",
          ".......1.", "........1"},
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         11},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PLANSZA plansza;
        // Set before the scan because the points depend on it.
        plansza.liczba_kolorow = static_cast<short>(p.kolory);
        ustaw(plansza, p.przed);
        // Rows are scanned first, then columns, anti-diagonals and diagonals, and a run vanishes
        // before the next scan looks at the grid. A shared ball therefore counts only for the
        // earlier line. In the case with a column of six, the row takes the ball at (8, 0), the
        // column is left with five, and the total is 5 + 5 instead of 5 + 7.
        plansza.sprawdzanie();
        EXPECT_EQ(jako_tekst(obraz(plansza)), jako_tekst(p.po));
        EXPECT_EQ(plansza.punkty.wynik, p.punkty);
        // Every removed run scores at least the colour count, so a score of 0 is the same as no
        // line found.
        EXPECT_EQ(plansza.brak_linii, p.punkty == 0);
        plansza.punkty.wynik = 0;  // keep the records file out of it
    }
}

TEST_F(Linie, PointsUseTheNumberOfColoursAtRemovalAndRunsOfEmptyCellsNeverScore) {
    PLANSZA plansza;
    plansza.sprawdzanie();  // an empty board: nine empty runs of nine in every family
    EXPECT_TRUE(plansza.brak_linii);
    EXPECT_EQ(plansza.punkty.wynik, 0);

    int dlugosc = 6;
    plansza.liczba_kolorow = 6;
    // wyczysc_zelvon does not look for the run itself: it takes the (row, column) pairs from
    // adresy and the length from its argument. The test therefore writes both the addresses and
    // the matching balls by hand.
    for (int k = 0; k < 6; ++k) {
        plansza.adresy[k][0] = 2;
        plansza.adresy[k][1] = k;
        plansza.siatka[2][k].zajeta = true;
        plansza.siatka[2][k].kolor = 3;
    }
    // The length is passed by reference and comes back as 0, ready for counting the next run. Six
    // balls with 6 colours score 6 + 2 * (6 - 5) = 8.
    plansza.wyczysc_zelvon(dlugosc);
    EXPECT_EQ(plansza.punkty.wynik, 8);
    EXPECT_EQ(dlugosc, 0);
    EXPECT_FALSE(plansza.brak_linii);
    // A count of 81 shows that all six listed cells were freed.
    EXPECT_EQ(plansza.ile_wolnych(), 81);
    plansza.punkty.wynik = 0;
}

// ---- New balls --------------------------------------------------------------------------

class NoweKulki : public WKatalogu {};

TEST_F(NoweKulki, DrawEveryColourInPlayAndNoOther) {
    for (short kolory : {3, 7}) {
        PLANSZA plansza;
        plansza.liczba_kolorow = kolory;
        std::set<int> widziane;
        // Each call draws three colours, so 900 draws are collected. If all colours are about
        // equally likely, the chance of missing one of seven is negligible, and an absent colour
        // means that it cannot be drawn.
        for (int i = 0; i < 300; ++i) {
            plansza.wylosuj_nowe();
            widziane.insert(plansza.wylosowane, plansza.wylosowane + 3);
        }
        std::set<int> oczekiwane;
        for (int k = 1; k <= kolory; ++k) {
            oczekiwane.insert(k);
        }
        // Comparing whole sets catches both a colour that never comes up and one outside the range
        // from 1 to the colour count.
        EXPECT_EQ(widziane, oczekiwane) << kolory << " colours";
    }
}

TEST_F(NoweKulki, LandOnlyOnEmptyCellsInTheAnnouncedColours) {
    std::srand(7);
    for (int proba = 0; proba < 200; ++proba) {
        PLANSZA plansza;
        // A random board with a random number of empty cells, some runs included.
        for (auto& wiersz : plansza.siatka) {
            for (auto& kulka : wiersz) {
                // About three cells in four are taken, leaving some 20 of 81 empty. Boards with
                // fewer than three free cells hardly ever arise here, so other tests build them on
                // purpose.
                kulka.zajeta = std::rand() % 4 != 0;
                kulka.kolor = kulka.zajeta ? 1 + std::rand() % 5 : 0;
            }
        }
        // The picture is taken before the insertion, as it is the only way to tell old balls from
        // new ones afterwards; colour 5 occurs among both.
        const Obraz przed = obraz(plansza);
        const int wolne = plansza.ile_wolnych();
        plansza.wylosowane[0] = 5;
        plansza.wylosowane[1] = 6;
        plansza.wylosowane[2] = 7;
        plansza.wstaw_wylosowane();
        const Obraz po = obraz(plansza);
        // The cells are chosen at random, so only the colours can be predicted. A multiset ignores
        // where they landed but still counts repeats, which a set would hide.
        std::multiset<int> nowe;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (przed[r][c] != '.') {
                    ASSERT_EQ(po[r][c], przed[r][c]) << "a ball was replaced";
                } else if (po[r][c] != '.') {
                    nowe.insert(po[r][c] - '0');
                    // A new ball must be painted as well as given its code. The old balls are not
                    // checked, because this test wrote their kolor without repainting them.
                    EXPECT_EQ(plansza.siatka[r][c].ksztalt.getFillColor(), kKolory[po[r][c] - '0']);
                }
            }
        }
        std::multiset<int> oczekiwane;
        // With fewer than three free cells only the leading announced colours are expected: two
        // cells would take 5 and 6, and 7 would be dropped.
        for (int i = 0; i < std::min(3, wolne); ++i) {
            oczekiwane.insert(5 + i);
        }
        ASSERT_EQ(nowe, oczekiwane) << wolne << " empty cells";
    }
}

TEST_F(NoweKulki, TwoEmptyCellsTakeTheFirstTwoColoursAndAFullBoardDrawsNothing) {
    PLANSZA plansza;
    ustaw(plansza, {"111111111", "111111111", "111111111", "111111111", "1111.1111", "111111111",
                    "111111111", "111111111", "11111111."});
    // The first two colours are equal, so it does not matter which of the two cells is filled
    // first. A 3 in either cell would reveal that the third colour had been used out of turn.
    plansza.wylosowane[0] = 2;
    plansza.wylosowane[1] = 2;
    plansza.wylosowane[2] = 3;
    plansza.wstaw_wylosowane();
    EXPECT_EQ(plansza.ile_wolnych(), 0);
    EXPECT_EQ(plansza.siatka[4][4].kolor, 2);
    EXPECT_EQ(plansza.siatka[8][8].kolor, 2);

    // With no empty cell nothing is placed and the random sequence is left untouched.
    std::srand(1234);
    // The first value after seeding is noted and the same seed is set again. If the call below
    // drew even one number, the next std::rand() would return the second value of the sequence
    // instead.
    const int pierwszy = std::rand();
    std::srand(1234);
    // The cell at (4, 4) now holds colour 2, so announcing 4 makes a ball wrongly replaced there
    // visible.
    plansza.wylosowane[0] = 4;
    plansza.wstaw_wylosowane();
    EXPECT_EQ(std::rand(), pierwszy);
    EXPECT_EQ(plansza.siatka[4][4].kolor, 2);
}

// However few cells are free, each new ball takes one of them, in the announced colours from the
// first on; none comes after the third, and no ball is put on a taken cell.
TEST_F(NoweKulki, AtMostThreeAndNeverMoreThanTheEmptyCells) {
    const std::pair<int, int> puste[] = {{0, 0}, {4, 4}, {8, 8}, {2, 7}, {6, 1}};
    // Only the first wolne entries of the list are opened, so the counts run from a full board,
    // through exactly three free cells, to more cells than there are new balls.
    for (int wolne = 0; wolne <= 5; ++wolne) {
        SCOPED_TRACE(std::to_string(wolne) + " empty cells");
        PLANSZA plansza;
        Obraz pelna;
        for (int r = 0; r < 9; ++r) {
            pelna[r] = std::string(9, '.');
            for (int c = 0; c < 9; ++c) {
                // This yields codes 1 to 4 only, so 5, 6 and 7 can come from nothing but the
                // insertion. Neighbours always differ: a step along a row adds 1, down a column 2,
                // and along the diagonals 3 or 1, all modulo 4. The board therefore contains no
                // line.
                pelna[r][c] = static_cast<char>('1' + (c + 2 * r) % 4);
            }
        }
        for (int i = 0; i < wolne; ++i) {
            pelna[puste[i].first][puste[i].second] = '.';
        }
        ustaw(plansza, pelna);
        plansza.wylosowane[0] = 5;
        plansza.wylosowane[1] = 6;
        plansza.wylosowane[2] = 7;
        plansza.wstaw_wylosowane();

        const int wstawione = std::min(3, wolne);
        // With 5 free cells three are filled and 2 remain; with 2 free cells both are filled and
        // none remain.
        EXPECT_EQ(plansza.ile_wolnych(), wolne - wstawione);
        std::multiset<char> nowe;
        const Obraz po = obraz(plansza);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (pelna[r][c] != '.') {
                    EXPECT_EQ(po[r][c], pelna[r][c]) << "a ball was replaced at " << r << "," << c;
                } else if (po[r][c] != '.') {
                    nowe.insert(po[r][c]);
                }
            }
        }
        EXPECT_EQ(nowe, std::multiset<char>(std::begin("567"), std::begin("567") + wstawione));
    }
}

}  // namespace
