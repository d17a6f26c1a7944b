// The side panel's widgets: button hit areas, the options boxes, the help text and the
// background's fit at 666.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "guzik.h"
#include "menu_opcji.h"
#include "otwieranie_linku.h"
#include "specjalne.h"
#include "tlo.h"
#include "wspolne.h"

namespace {

TEST(Guzik, ABoxWithItsOutlineAndOneMorePixelLeftAndAboveIsHit) {
    GUZIK guzik;
    guzik.nadaj(75, 25, 50, 300, "RESET", 12, 3);
    struct Przypadek {
        int x, y;
        bool trafiony;
    };
    const Przypadek przypadki[] = {
        {47, 297, true},  {126, 326, true}, {47, 326, true},   {126, 297, true},
        {87, 312, true},  {46, 312, false}, {127, 312, false}, {87, 296, false},
        {87, 327, false}, {46, 296, false}, {127, 327, false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(guzik.wciskaj(kursor_w(p.x, p.y)), p.trafiony) << p.x << "," << p.y;
        EXPECT_EQ(guzik.wcisniety, p.trafiony) << p.x << "," << p.y;
    }
}

TEST(Guzik, TheSideColumnLeavesGapsNoPressHitsTwoButtons) {
    // The column as the game builds it; a press anywhere hits at most one button.
    struct Opis {
        const char* napis;
        int y, dx;
    };
    const Opis opisy[] = {{"RESET", 300, 12},  {"WYNIKI", 340, 11}, {"OPCJE", 380, 12},
                          {"LATARKA", 420, 3}, {"POMOC", 460, 10},  {"DOTACJA", 500, 2}};
    std::vector<GUZIK> guziki(6);
    for (int i = 0; i < 6; ++i) {
        guziki[i].nadaj(75, 25, 50, opisy[i].y, opisy[i].napis, opisy[i].dx, 3);
        EXPECT_EQ(guziki[i].napis.getPosition(),
                  sf::Vector2f(50.f + opisy[i].dx, opisy[i].y + 3.f));
    }
    for (int y = 280; y <= 540; ++y) {
        int trafione = 0;
        int ktory = -1;
        for (int i = 0; i < 6; ++i) {
            if (guziki[i].wciskaj(kursor_w(80, y))) {
                ++trafione;
                ktory = i;
            }
        }
        const int oczekiwany = [&] {
            for (int i = 0; i < 6; ++i) {
                if (opisy[i].y - 3 <= y && y <= opisy[i].y + 26)
                    return i;
            }
            return -1;
        }();
        EXPECT_EQ(ktory, oczekiwany) << "y " << y;
        EXPECT_LE(trafione, 1);
    }
}

TEST(Guzik, LooksAsSetAndASecondSettingReplacesTheFirst) {
    GUZIK guzik;
    guzik.nadaj(75, 25, 50, 300, "RESET", 12, 3);
    EXPECT_TRUE(guzik.wciskaj(kursor_w(60, 310)));
    guzik.nadaj(30, 10, 400, 400, "LATARKA", 0, 0);
    EXPECT_FALSE(guzik.wcisniety);
    EXPECT_EQ(guzik.prostokat.getSize(), sf::Vector2f(30.f, 10.f));
    EXPECT_EQ(guzik.prostokat.getFillColor(), sf::Color(107, 186, 124));
    EXPECT_EQ(guzik.prostokat.getOutlineThickness(), 2.f);
    EXPECT_EQ(guzik.prostokat.getOutlineColor(), sf::Color::Black);
    EXPECT_EQ(guzik.napis.getString().toAnsiString(), "LATARKA");
    EXPECT_EQ(guzik.napis.getCharacterSize(), 14u);
    EXPECT_EQ(guzik.napis.getStyle(), sf::Text::Bold);
    EXPECT_EQ(guzik.napis.getFillColor(), sf::Color::Black);
    EXPECT_FALSE(guzik.wciskaj(kursor_w(60, 310)));
    // The caption runs far past this small box, yet only the box is hit.
    EXPECT_FALSE(guzik.wciskaj(kursor_w(440, 403)));
    EXPECT_TRUE(guzik.wciskaj(kursor_w(415, 405)));
}

TEST(MenuOpcji, StartsAtFiveColours) {
    MENU_OPCJI opcje;
    EXPECT_EQ(opcje.wybrana_liczba_kolorow, 5);
    EXPECT_EQ(opcje.kropka.getPosition(), sf::Vector2f(305.f, 185.f));
    EXPECT_EQ(opcje.kropka.getRadius(), 5.f);
    EXPECT_EQ(opcje.opisy_opcji[2].getString(), sf::String(L"5 kolor\u00F3w (domyslne)"));
    EXPECT_EQ(opcje.guzik.prostokat.getPosition(), sf::Vector2f(50.f, 380.f));
    EXPECT_EQ(opcje.guzik.napis.getString().toAnsiString(), "OPCJE");
}

TEST(MenuOpcji, EachBoxAnswersOnItsSquareOfTwentyEightPixels) {
    // Box i answers for whole-pixel presses x 295..323, y 95+40i..123+40i (its 4-pixel
    // border included, one more pixel left and above from the probe's own size).
    for (int i = 0; i < 5; ++i) {
        const int gora = 95 + 40 * i;
        struct Przypadek {
            int x, y;
            bool trafiony;
        };
        const Przypadek przypadki[] = {
            {310, gora + 14, true}, {295, gora, true},       {323, gora + 28, true},
            {297, gora + 2, true},  {294, gora + 14, false}, {324, gora + 14, false},
            {310, gora - 1, false}, {310, gora + 29, false},
        };
        for (const auto& p : przypadki) {
            MENU_OPCJI opcje;
            opcje.wybor_opcji(kursor_w(p.x, p.y));
            const int oczekiwana = p.trafiony ? 3 + i : 5;
            EXPECT_EQ(opcje.wybrana_liczba_kolorow, oczekiwana) << p.x << "," << p.y;
            const float y_kropki = 105.f + 40.f * (oczekiwana - 3);
            EXPECT_EQ(opcje.kropka.getPosition(), sf::Vector2f(305.f, y_kropki));
        }
    }
}

TEST(MenuOpcji, LabelsThePanelAndTheGapsDoNotChoose) {
    MENU_OPCJI opcje;
    opcje.wybor_opcji(kursor_w(300, 100 + 40 * 4));
    ASSERT_EQ(opcje.wybrana_liczba_kolorow, 7);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {340, 108}, {400, 188}, {310, 130}, {310, 170}, {600, 400}, {87, 392}}) {
        opcje.wybor_opcji(kursor_w(x, y));
        EXPECT_EQ(opcje.wybrana_liczba_kolorow, 7) << x << "," << y;
        EXPECT_EQ(opcje.kropka.getPosition(), sf::Vector2f(305.f, 265.f));
    }
}

TEST(Informacje, HelpTextHasEighteenPlainLinesEndingWithTheSiteAddress) {
    const std::string tekst = tekst_pomocy_8bit();
    std::vector<std::string> linie;
    std::stringstream strumien(tekst);
    for (std::string linia; std::getline(strumien, linia);) {
        linie.push_back(linia);
    }
    ASSERT_EQ(linie.size(), 18u);
    EXPECT_NE(tekst.back(), '\n');
    EXPECT_EQ(linie[0], "Pomoc");
    EXPECT_EQ(linie[1], "Gra polega na ukladaniu kulek w szeregi");
    EXPECT_EQ(linie[5], "Zapisuja sie tylko rekordy.");
    // Of the eight lines between the rules and the credits, the 2nd and 3rd tell of the marks.
    EXPECT_EQ(linie[7], "Znaki kolorow: kazdy kolor kulek ma swoj znak.");
    EXPECT_EQ(linie[8], "Wlacz je w OPCJE albo uruchom gre z --znaki.");
    for (int i : {6, 9, 10, 11, 12, 13}) {
        EXPECT_EQ(linie[i], "") << "line " << i + 1;
    }
    EXPECT_EQ(linie[14], "Autorzy gry:");
    EXPECT_EQ(linie[15], "Zespol Zelvon");
    EXPECT_EQ(linie[17], adres_strony);
    for (unsigned char z : tekst) {
        EXPECT_LT(z, 0x80);
    }
}

// Each call is a round of the loop, which draws a frame when the call says the background
// changed: every jump, the turn to red and the way back, and nothing while it stands still.
TEST(Tlo, ScoreOf666ShakesTheBackgroundInThirteenFrameCycles) {
    TLO tlo;
    EXPECT_EQ(tlo.tlo_okna.getFillColor(), sf::Color(133, 121, 142));
    EXPECT_EQ(tlo.panel_boczny.getPosition(), sf::Vector2f(10.f, 25.f));
    // Any other score keeps it still and leaves the cycle where it was.
    EXPECT_FALSE(tlo.szatanmode(665));
    EXPECT_FALSE(tlo.szatanmode(0));
    EXPECT_EQ(tlo.tlo_okna.getPosition(), sf::Vector2f(0.f, 0.f));

    const sf::Vector2f a(-100.f, -100.f), b(100.f, 100.f), c(100.f, -100.f), d(-100.f, 100.f);
    const std::vector<sf::Vector2f> cykl = {a, a, a, b, b, b, c, c, c, d, d, d, d};
    sf::Vector2f poprzednia = tlo.tlo_okna.getPosition();
    for (int klatka = 0; klatka < 26; ++klatka) {
        const bool zmiana = tlo.szatanmode(666);
        ASSERT_EQ(tlo.tlo_okna.getPosition(), cykl[klatka % 13]) << "frame " << klatka;
        ASSERT_EQ(tlo.tlo_okna.getFillColor(), sf::Color(255, 0, 0));
        ASSERT_EQ(zmiana, klatka == 0 || tlo.tlo_okna.getPosition() != poprzednia)
            << "frame " << klatka;
        poprzednia = tlo.tlo_okna.getPosition();
    }
    tlo.szatanmode(666);
    tlo.szatanmode(666);               // two frames into the next cycle
    EXPECT_TRUE(tlo.szatanmode(667));  // leaving 666 restores colour and place at once
    EXPECT_EQ(tlo.tlo_okna.getFillColor(), sf::Color(133, 121, 142));
    EXPECT_EQ(tlo.tlo_okna.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_FALSE(tlo.szatanmode(667));

    // Back at 666 (another game): red at once, still in place until the cycle moves on.
    EXPECT_TRUE(tlo.szatanmode(666));
    EXPECT_EQ(tlo.tlo_okna.getFillColor(), sf::Color(255, 0, 0));
    EXPECT_EQ(tlo.tlo_okna.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_TRUE(tlo.szatanmode(666));
    EXPECT_EQ(tlo.tlo_okna.getPosition(), b);
    EXPECT_EQ(tlo.panel_boczny.getPosition(), sf::Vector2f(10.f, 25.f));
}

}  // namespace
