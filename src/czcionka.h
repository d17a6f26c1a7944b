// The embedded font, its loading, and the 8-bit texts turned into screen text.
#pragma once
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

// Marks a Polish source text for xgettext (po/zelvon.pot); the text is looked up in the player's
// language where ustaw_tekst draws it.
#ifndef N_
#define N_(tekst) tekst
#endif

// The font file, compiled into the program so no asset is opened at run time.
extern const unsigned char dane_czcionki[];
extern const std::size_t dane_czcionki_rozmiar;

// Loads the global font from the embedded data. The data outlives the font, as the
// font keeps reading glyphs from it while the game runs.
void ustawienie_czcionki();

// The game's texts are 8-bit strings in the Windows-1250 code page ("ó" is 0xF3).
// They are decoded here explicitly: the C locale of a Linux desktop would turn 0xF3
// into an unprintable code point.
sf::String napis_8bit(const std::string& tekst);

// Marks a text for the message catalogues without translating it where it stands.
#ifndef N_
#define N_(s) s
#endif

// A number as the game shows it: decimal, "%i".
sf::String napis_liczby(int liczba);

// Every text on screen is black, in the game's font, made from an 8-bit Polish string and shown
// in the player's language (jezyk.h) where the game has it. Size and
// position are in the game's 800x600 pixels; the glyphs are drawn at the window's scale.
void ustaw_tekst(sf::Text& tekst, const std::string& napis, unsigned rozmiar, std::uint32_t styl,
                 float x, float y);
// A text made by `ustaw_tekst` made again at the window's scale as it is now, after the window
// has taken another one: its size and place in the game's pixels are read back from it.
void przeskaluj_tekst(sf::Text& tekst);
