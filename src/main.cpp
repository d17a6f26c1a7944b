// The game's start, its main loop with every side-button command, and the frame.
#include "main.h"

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#if defined(__unix__) && !defined(__APPLE__)
#include <X11/Xlib.h>
#endif

#include "czcionka.h"
#include "gra.h"
#include "guzik.h"
#include "koniec_sesji.h"
#include "menu_opcji.h"
#include "obrazki.h"
#include "otwieranie_linku.h"
#include "plansza.h"
#include "skala.h"
#include "specjalne.h"
#include "tlo.h"
#include "wylosowane.h"
#include "zgodnosc_sfml.h"
#include "znaki.h"

namespace {

// A pixel of the window as a point in the game's 800x600 pixels: its top-left corner, as at a
// scale of 1, where the two are the same number. Done by hand rather than through the view's
// inverse matrix, so that at a scale of 1 the numbers stay exactly the pixels'.
sf::Vector2f punkt_gry(const sf::RenderWindow& okno, int x, int y) {
    const sf::Vector2u rozmiar = okno.getSize();
    return {static_cast<float>(x) * 800.f / static_cast<float>(rozmiar.x),
            static_cast<float>(y) * 600.f / static_cast<float>(rozmiar.y)};
}

// Every text of the window made again at the scale it has just taken, so that its glyphs stay
// rasterised at the window's size.
void przeskaluj_teksty(GUZIK* const (&guziki)[liczba_guzikow_petli], MENU_OPCJI& opcje,
                       PUNKTY& punkty, INFORMACJE& informacje) {
    for (GUZIK* guzik : guziki) {
        przeskaluj_tekst(guzik->napis);
    }
    przeskaluj_tekst(opcje.guzik.napis);
    przeskaluj_tekst(opcje.podpowiedz);
    przeskaluj_tekst(opcje.opis_znakow);
    for (sf::Text& tekst : opcje.opisy_opcji) {
        przeskaluj_tekst(tekst);
    }
    for (sf::Text* tekst : {&punkty.tekst_wyniku, &punkty.napis_koniec, &punkty.naglowek}) {
        przeskaluj_tekst(*tekst);
    }
    for (int i = 0; i < 5; ++i) {
        przeskaluj_tekst(punkty.opisy_rekordow[i]);
        przeskaluj_tekst(punkty.teksty_rekordow[i]);
    }
    przeskaluj_tekst(informacje.tekst_pomocy);
}

}  // namespace

int main(int argc, char** argv) {
    // Before the display: a mistyped word is named even where no window can open.
    znaki_kolorow = znaki_ze_startu(argc, argv, std::getenv("ZELVON_ZNAKI"));
#if defined(__unix__) && !defined(__APPLE__)
    // Without a display the graphics library aborts the process; a player deserves a reason.
    // The connection is held until the window is open: an X server left with no client may
    // reset, and would then refuse the window's own connection a moment later.
    Display* ekran = XOpenDisplay(nullptr);
    if (ekran == nullptr) {
        std::fprintf(stderr,
                     "zelvon: cannot open the X display; set DISPLAY to a running X server\n");
        return 1;
    }
    // A desktop at 200 % asks its X programs to scale themselves through Xft.dpi, before their
    // window opens; on Windows the scale comes from the window's own DPI, once it is open.
    const sf::Vector2u pulpit = rozmiar_pulpitu();
    skala =
        skala_okna(XResourceManagerString(ekran), pulpit.x, pulpit.y, std::getenv("ZELVON_SCALE"));
#endif

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    sf::RenderWindow okno(tryb_okna(static_cast<unsigned>(std::lround(800.f * skala)),
                                    static_cast<unsigned>(std::lround(600.f * skala)), 32),
                          napis_8bit("Zelvon"), sf::Style::Titlebar | sf::Style::Close);
    // The game draws and tests its clicks in its own 800x600 pixels whatever the window's size:
    // the view spreads them over the window, and every pointer position is brought back.
    okno.setView(sf::View(sf::Vector2f(400.f, 300.f), sf::Vector2f(800.f, 600.f)));
    wysrodkuj(okno);
    SLEDZENIE_DPI dpi_okna(uchwyt_okna(okno), std::getenv("ZELVON_SCALE"));
    skala = dpi_okna.poczatkowa().value_or(skala);
    ustaw_tytul(okno, napis_8bit("Zelvon"));
    ustawienie_ikony(okno);
#if defined(__unix__) && !defined(__APPLE__)
    XCloseDisplay(ekran);
#endif
    ustawienie_czcionki();

    GUZIK guzik_latarka;
    GUZIK guzik_reset;
    GUZIK guzik_wyniki;
    GUZIK guzik_pomoc;
    GUZIK guzik_dotacja;
    // In the order of the table's rows; its last row, "OPCJE", is the options panel's.
    GUZIK* const guziki[liczba_guzikow_petli] = {&guzik_latarka, &guzik_reset, &guzik_wyniki,
                                                 &guzik_pomoc, &guzik_dotacja};
    for (int i = 0; i < liczba_guzikow_petli; ++i) {
        guziki[i]->nadaj(guziki_boczne[i]);
    }

    TLO tlo;
    PLANSZA plansza;
    WYLOSOWANE podglad;
    MENU_OPCJI opcje;
    SPECJALNE specjalne;
    INFORMACJE informacje;
    // Held so that it can go first, right after the loop: its destructor makes the last offer
    // of the running score while everything else still stands.
    std::optional<KONIEC_SESJI> koniec_sesji;
    koniec_sesji.emplace(&okno, plansza);

    otwarcie_gry(plansza, podglad);
    stan_gry = stany::rozgrywka;

    sf::CircleShape kursor(1.f, 30);
    kursor.setFillColor(sf::Color::Blue);

    // Whether the picture may differ from the one last shown. Whatever changes what the window
    // shows raises it, and a frame is drawn only then: a still picture costs no drawing, which
    // without a GPU is most of what a game at rest would spend.
    bool obraz_zmieniony = true;
    UTRATA_OBRAZU utrata_obrazu(okno);
    sf::Clock od_klatki;

    while (okno.isOpen()) {
        // Logout, shutdown, a closed terminal: the way out of a Closed event, whether or not
        // an event comes; the loop comes here 30 times a second, drawing or not.
        if (koniec_sesji->nadszedl()) {
            okno.close();
        }
        // Asked before the events are taken: the frame drawn for an uncovering then holds every
        // event that reached the game before it.
        if (utrata_obrazu.nastapila() || koniec_sesji->odmalowanie()) {
            obraz_zmieniony = true;
        }
        while (const std::optional<ZDARZENIE> zdarzenie = nastepne_zdarzenie(okno)) {
            if (zdarzenie->rodzaj == ZDARZENIE::zamkniecie) {
                okno.close();
            }
            // "RESET" only raised the request; the game restarts at the next event, so the
            // press that asked for it still plays out in the old game.
            if (guzik_reset.wcisniety) {
                restart(plansza, podglad, opcje.wybrana_liczba_kolorow);
                stan_gry = stany::rozgrywka;  // whatever panel or banner was shown goes
                guzik_reset.wcisniety = false;
                obraz_zmieniony = true;
            }
            if (zdarzenie->rodzaj == ZDARZENIE::ruch_myszy) {
                const sf::Vector2f punkt = punkt_gry(okno, zdarzenie->x, zdarzenie->y);
                specjalne.zmien_pozycje(punkt.x, punkt.y);
                // The lit disc follows the pointer; in the dark it is not seen.
                obraz_zmieniony = obraz_zmieniony || specjalne.widoczny;
            }
            if (zdarzenie->rodzaj != ZDARZENIE::wcisniecie) {
                continue;
            }
            // Where the press was made, not where the pointer is by the time the game reads it:
            // a hand that moves on through a click, or a slow frame, must not move the click.
            kursor.setPosition(punkt_gry(okno, zdarzenie->x, zdarzenie->y));
            if (!zdarzenie->lewy) {
                continue;
            }
            // Any left press may change the board, the score, the preview, a panel or the
            // flashlight; telling the one that changes nothing apart is not worth a frame.
            obraz_zmieniony = true;

            guzik_reset.wciskaj(kursor);
            if (guzik_latarka.wciskaj(kursor)) {
                specjalne.widoczny = !specjalne.widoczny;
            }
            // A panel's own button shows it, or, when it is shown already, goes back to play.
            if (guzik_wyniki.wciskaj(kursor)) {
                stan_gry = stan_gry == stany::rekordy ? stany::rozgrywka : stany::rekordy;
            }
            if (opcje.guzik.wciskaj(kursor)) {
                if (stan_gry == stany::opcje) {
                    stan_gry = stany::rozgrywka;
                    podglad.zmien_kolory();
                } else {
                    stan_gry = stany::opcje;
                }
            }
            if (guzik_pomoc.wciskaj(kursor)) {
                stan_gry = stan_gry == stany::pomoc ? stany::rozgrywka : stany::pomoc;
            }
            if (guzik_dotacja.wciskaj(kursor)) {
                std::string adres = adres_strony;
                otwieranie_linku(adres.data());
            }

            // The state as the buttons left it: a button that has just closed a panel is
            // followed by a turn for the same press, which touches no cell from the column.
            if (stan_gry == stany::rozgrywka) {
                if (tura(plansza, podglad, kursor)) {
                    stan_gry = stany::koniec_gry;
                    plansza.punkty.dodaj_wynik(plansza.liczba_kolorow);
                }
            } else if (stan_gry == stany::opcje) {
                opcje.wybor_opcji(kursor);
            }
        }

        if (!okno.isOpen()) {
            break;  // drawing into a closed window would only print errors
        }
        // Moved to a monitor of another DPI, the window has its new size already; the texts
        // follow it here. A new scale is a new picture: the frame below must be drawn.
        if (const std::optional<float> nowa = dpi_okna.nowa_skala()) {
            skala = *nowa;
            przeskaluj_teksty(guziki, opcje, plansza.punkty, informacje);
            obraz_zmieniony = true;
        }
        if (tlo.szatanmode(plansza.punkty.wynik)) {
            obraz_zmieniony = true;  // the background's fit at 666
        }
        if (obraz_zmieniony) {
            obraz_zmieniony = false;
            okno.clear(sf::Color(0, 0, 0, 255));
            tlo.wyswietl(&okno);
            plansza.wyswietl_pola(&okno);
            plansza.punkty.wyswietl(&okno);
            podglad.wyswietl(&okno);
            opcje.wyswietl_opcje(&okno);
            opcje.wyswietl_guzik(&okno);
            guzik_latarka.wyswietl(&okno);
            guzik_reset.wyswietl(&okno);
            guzik_wyniki.wyswietl(&okno);
            plansza.punkty.wyswietl_wyniki(&okno);
            informacje.wyswietl(&okno);
            guzik_pomoc.wyswietl(&okno);
            guzik_dotacja.wyswietl(&okno);
            specjalne.wyswietl(&okno);
            okno.display();
        }
        // At most 30 rounds a second, drawn or not: the rest of this thirtieth of a second is
        // waited out, and whatever comes meanwhile is taken on the next round.
        sf::sleep(sf::seconds(1.f / 30.f) - od_klatki.getElapsedTime());
        od_klatki.restart();
    }
    // The last offer, before the font, the textures and the window go: a display lost or a fault
    // while they go costs no record. The board's own offer on its way out then has nothing to do.
    koniec_sesji.reset();
    // The font's glyph textures go now, while the graphics library still stands: linked in
    // statically (the portable game), its own globals are destroyed before this one at exit,
    // and a texture freed then would reach for an OpenGL context that is gone.
    czcionka = sf::Font();
    return 0;
}
