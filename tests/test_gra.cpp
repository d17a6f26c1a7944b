// A turn and a restart, as the main loop runs them on the board and the preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "gra.h"
#include "menu_opcji.h"
#include "wspolne.h"

namespace {

class Gra : public WKatalogu {};

int kulek(const PLANSZA& plansza) {
    return policz_kulki(plansza, [](const KULKA& kulka) { return kulka.zajeta; });
}

TEST_F(Gra, AGameOpensWithThreeBallsAndAnnouncesTheNextThree) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    otwarcie_gry(plansza, podglad);
    EXPECT_EQ(kulek(plansza), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(plansza.wylosowane[i], 1);
        EXPECT_LE(plansza.wylosowane[i], 5);
        EXPECT_EQ(podglad.nastepne[i].kolor, plansza.wylosowane[i]);
        EXPECT_EQ(podglad.nastepne[i].ksztalt.getPosition(), sf::Vector2f(44.f + 60 * i, 204.f));
    }
}

TEST_F(Gra, AMoveWithoutALineBringsExactlyThePreviewedBalls) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    ustaw(plansza, {"1........", ".........", ".........", ".........", ".........", ".........",
                    ".........", ".........", "........."});
    plansza.wylosowane[0] = 2;
    plansza.wylosowane[1] = 3;
    plansza.wylosowane[2] = 4;
    podglad.zmien_kolory(plansza.wylosowane);

    sf::CircleShape kursor = kursor_na(0, 0);
    EXPECT_FALSE(tura(plansza, podglad, kursor));
    EXPECT_TRUE(plansza.zaznaczona);
    EXPECT_EQ(kulek(plansza), 1);

    kursor = kursor_na(8, 8);
    EXPECT_FALSE(tura(plansza, podglad, kursor)) << "the game goes on";
    EXPECT_FALSE(plansza.zaznaczona);
    EXPECT_EQ(plansza.siatka[8][8].kolor, 1);
    std::multiset<int> nowe;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (plansza.siatka[r][c].zajeta && !(r == 8 && c == 8)) {
                nowe.insert(plansza.siatka[r][c].kolor);
            }
        }
    }
    EXPECT_EQ(nowe, (std::multiset<int>{2, 3, 4}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(podglad.nastepne[i].kolor, plansza.wylosowane[i]);
    }
}

TEST_F(Gra, AMoveThatMakesALineScoresAndBringsNoBalls) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    ustaw(plansza, {"3333.....", ".........", "....3....", ".........", ".........", ".........",
                    ".........", ".........", "........."});
    plansza.wylosowane[0] = plansza.wylosowane[1] = plansza.wylosowane[2] = 1;
    sf::CircleShape kursor = kursor_na(2, 4);
    tura(plansza, podglad, kursor);
    kursor = kursor_na(0, 4);
    tura(plansza, podglad, kursor);
    EXPECT_EQ(kulek(plansza), 0);
    EXPECT_EQ(plansza.punkty.wynik, 5);
    plansza.punkty.wynik = 0;
}

TEST_F(Gra, NewBallsThatCompleteALineGoInTheSameTurn) {
    // A board with no line anywhere (colours 3..6 in a pattern that never repeats five
    // times along a row, column or diagonal) but for two rows of 2s that each wait for
    // their middle ball. The move leaves exactly those two cells empty, so the two new
    // balls of colour 2 fill them, whichever lands where.
    PLANSZA plansza;
    WYLOSOWANE podglad;
    Obraz wzor;
    for (int r = 0; r < 9; ++r) {
        wzor[r] = std::string(9, '.');
        for (int c = 0; c < 9; ++c) {
            wzor[r][c] = static_cast<char>('3' + (c + 2 * r) % 4);
        }
    }
    wzor[0] = "2222.2222";
    wzor[8] = "22221222";
    wzor[8] += '2';
    wzor[7][4] = '.';
    ustaw(plansza, wzor);
    plansza.wylosowane[0] = plansza.wylosowane[1] = plansza.wylosowane[2] = 2;
    podglad.zmien_kolory(plansza.wylosowane);

    sf::CircleShape kursor = kursor_na(8, 4);
    EXPECT_FALSE(tura(plansza, podglad, kursor));
    kursor = kursor_na(7, 4);
    EXPECT_FALSE(tura(plansza, podglad, kursor));

    EXPECT_EQ(plansza.punkty.wynik, 26);
    EXPECT_EQ(plansza.siatka[7][4].kolor, 1);
    EXPECT_EQ(plansza.ile_wolnych(), 18);
    plansza.punkty.wynik = 0;
}

// The loop ends the game and offers the score when the turn reports a full board (okno_gra.cpp
// plays one to its end, with another number of colours chosen in the options meanwhile).
TEST_F(Gra, ATurnReportsTheEndOnlyWhenItLeavesNoEmptyCell) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    ustaw(plansza, {"123412341", "341234123", "412341234", "234123412", "123412341", "341234123",
                    "412341234", "234123412", "12341234."});
    plansza.liczba_kolorow = 4;
    plansza.punkty.wynik = 31;
    plansza.wylosowane[0] = 3;
    // A click beside the board still runs the turn's last step: one empty cell, play on.
    sf::CircleShape kursor = kursor_w(87, 432);
    EXPECT_FALSE(tura(plansza, podglad, kursor));
    // Selecting (8,7) and moving it to (8,8) leaves one empty cell; the new ball fills it.
    kursor = kursor_na(8, 7);
    EXPECT_FALSE(tura(plansza, podglad, kursor));
    kursor = kursor_na(8, 8);
    EXPECT_TRUE(tura(plansza, podglad, kursor));
    EXPECT_EQ(plansza.ile_wolnych(), 0);
    EXPECT_FALSE(std::filesystem::exists("wyniki.dat")) << "offering the score is the loop's";
    plansza.punkty.wynik = 0;
}

TEST_F(Gra, RestartStartsAFreshGameWithTheChosenColoursAndNoSelection) {
    PLANSZA plansza;
    WYLOSOWANE podglad;
    MENU_OPCJI opcje;
    ustaw(plansza, {"1........", ".........", ".........", ".........", ".........", ".........",
                    ".........", ".........", "........."});
    pisz("wyniki.dat", "0\n0\n0\n0\n0\n");
    sf::CircleShape kursor = kursor_na(0, 0);
    tura(plansza, podglad, kursor);
    ASSERT_TRUE(plansza.zaznaczona);
    plansza.punkty.wynik = 44;
    opcje.wybor_opcji(kursor_w(310, 270));  // 7 colours

    restart(plansza, podglad, opcje.wybrana_liczba_kolorow);
    EXPECT_EQ(plansza.liczba_kolorow, 7);
    EXPECT_EQ(plansza.punkty.wynik, 0);
    EXPECT_EQ(kulek(plansza), 3);
    EXPECT_FALSE(plansza.zaznaczona);
    EXPECT_FALSE(plansza.siatka[0][0].wybrana);
    EXPECT_EQ(plansza.siatka[0][0].ksztalt.getRadius(), 21.f);
    EXPECT_EQ(plansza.siatka[0][0].ksztalt.getPosition(), sf::Vector2f(260.f, 54.f));
    EXPECT_EQ(czytaj("wyniki.dat"), "0\n0\n0\n0\n0\n") << "an abandoned game is not recorded";

    // A click on an empty cell now selects nothing and moves nothing: no colourless ball.
    const int przed = kulek(plansza);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (!plansza.siatka[r][c].zajeta) {
                kursor = kursor_na(r, c);
                tura(plansza, podglad, kursor);
                ASSERT_EQ(kulek(plansza), przed);
            }
        }
    }
}

// The restart switches to the chosen number of colours before it draws anything: the balls it
// places and the three it announces come from the new game's colours, fewer or more than the
// old game's. Fewer shows a stray code at once; more shows only in which colours ever appear,
// so each case goes back and forth many times from one seed and expects every colour of the new
// game.
void restarty_tam_i_z_powrotem(short stara, short nowa) {
    std::srand(11);
    std::set<int> widziane;
    PLANSZA plansza;
    WYLOSOWANE podglad;
    for (int gra = 0; gra < 40; ++gra) {
        restart(plansza, podglad, stara);
        restart(plansza, podglad, nowa);
        ASSERT_EQ(plansza.liczba_kolorow, nowa);
        for (const auto& wiersz : plansza.siatka) {
            for (const KULKA& kulka : wiersz) {
                if (kulka.zajeta) {
                    ASSERT_TRUE(kulka.kolor >= 1 && kulka.kolor <= nowa)
                        << "a ball of colour " << kulka.kolor << " on the board";
                    widziane.insert(kulka.kolor);
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            const int kod = plansza.wylosowane[i];
            ASSERT_TRUE(kod >= 1 && kod <= nowa) << "colour " << kod << " announced";
            widziane.insert(kod);
            KULKA wzor;
            wzor.kolor = kod;
            wzor.zmien_kolor();
            ASSERT_EQ(podglad.nastepne[i].kolor, kod) << "preview ball " << i;
            ASSERT_EQ(podglad.nastepne[i].ksztalt.getFillColor(), wzor.ksztalt.getFillColor())
                << "preview ball " << i;
        }
    }
    std::set<int> wszystkie;
    for (int k = 1; k <= nowa; ++k) {
        wszystkie.insert(k);
    }
    EXPECT_EQ(widziane, wszystkie);
}

TEST_F(Gra, RestartDrawsOnlyAndAllOfTheNewNumberOfColours) {
    const std::pair<short, short> przypadki[] = {{7, 3}, {3, 7}, {5, 3}, {3, 5}, {7, 5}, {5, 7}};
    for (const auto& [stara, nowa] : przypadki) {
        SCOPED_TRACE(std::to_string(stara) + " colours, then " + std::to_string(nowa));
        restarty_tam_i_z_powrotem(stara, nowa);
    }
}

}  // namespace
