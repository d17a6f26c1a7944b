#pragma once
// Texts as the game's own font draws them, rendered in the test program (SFML on the test X
// server), to compare with what the window shows.
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>
#include <string>
#include <utility>
#include <vector>

#include "zrzut.h"

namespace okno {

// The characters of a text. A plain string is one of the game's 8-bit Windows-1250 texts and
// is decoded the way the game decodes it (so "kolor\xF3w" is right); code points that owe
// nothing to that decoding come from unikod().
class Tekst {
public:
    Tekst(const char* bajty_8bit);         // NOLINT(google-explicit-constructor): on purpose
    Tekst(const std::string& bajty_8bit);  // NOLINT(google-explicit-constructor)
    Tekst(const sf::String& kody) : kody_(kody) {}  // NOLINT(google-explicit-constructor)
    const sf::String& kody() const { return kody_; }

private:
    sf::String kody_;
};
sf::String unikod(const std::u32string& kody);

// A text the way the game sets one up (ustaw_tekst): black, in the game's font.
struct NapisGry {
    Tekst tekst;
    unsigned rozmiar = 16;
    std::uint32_t styl = sf::Text::Regular;
    float x = 0.f;
    float y = 0.f;
};

// The text drawn over `tlo` on an 800x600 picture (or one of the size given), as the window
// would show it there.
Zrzut narysuj(const NapisGry& napis, Kolor tlo);
Zrzut narysuj(const NapisGry& napis, Kolor tlo, int szerokosc, int wysokosc);

// The same text as a window at `skala` must show it: its glyphs drawn at that many times the
// character size, standing on the window's pixel nearest to its scaled place.
NapisGry w_skali(const NapisGry& napis, double skala);

// The pixels a text can touch: its bounds, one pixel wider all round.
Prostokat obszar(const NapisGry& napis);

struct Porownanie {
    Prostokat obszar;
    int rozne = 0;  // pixels farther from the rendering than the tolerance
    int najwieksza_roznica = 0;
    int tusz = 0;  // pixels of the rendering that are not background
    bool zgodne() const { return rozne == 0 && tusz > 0; }
    std::string opis() const;
};

// Compares the window's pixels over the text's area with the text rendered over `tlo`, on a
// picture of the window's size. A text that draws nothing never counts as a match.
Porownanie porownaj(const Zrzut& okno, const NapisGry& napis, Kolor tlo, int tolerancja = 0);
// The same for several texts at once, each over its own colour, drawn together on one picture
// the window's size (their areas must not overlap): one rendering for all.
std::vector<Porownanie> porownaj(const Zrzut& okno,
                                 const std::vector<std::pair<NapisGry, Kolor>>& napisy,
                                 int tolerancja = 0);

}  // namespace okno
