// The player's language, chosen once from the environment, and the game's texts in it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// A compiled catalogue (msgfmt's .mo format) built into the program, one per po/*.po but the
// source language's: no file is opened for them at run time.
struct KATALOG_OSADZONY {
    const char* jezyk;  // as the .po file is named: "de", "pt_BR"
    const unsigned char* dane;
    std::size_t rozmiar;
};
extern const KATALOG_OSADZONY katalogi_osadzone[];
extern const std::size_t liczba_katalogow_osadzonych;

// The variables gettext reads on POSIX systems, each null when unset.
struct ZMIENNE_JEZYKA {
    const char* language = nullptr;
    const char* lc_all = nullptr;
    const char* lc_messages = nullptr;
    const char* lang = nullptr;
};

// The languages the player asks for, best first, as gettext reads them: the locale is the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty; where it is C or POSIX (or there is
// none) only "C", otherwise LANGUAGE's colon-separated list when that is not empty, else the
// locale itself.
std::vector<std::string> jezyki_posix(const ZMIENNE_JEZYKA& zmienne);
// On Windows: LANGUAGE's list when it is set and not empty, as gettext's programs there read it,
// else the user's UI languages as Windows names them ("de-DE"), best first.
std::vector<std::string> jezyki_windows(const char* language,
                                        const std::vector<std::string>& jezyki_interfejsu);

// The catalogue of the first language the game has, each language tried whole ("de_AT", with
// its encoding and modifier left out) and then without its country ("de"). None (the Polish
// source) where Polish, C or POSIX comes first, or where no language listed has a catalogue.
const KATALOG_OSADZONY* wybierz_katalog(const std::vector<std::string>& jezyki);

// One compiled catalogue read for lookup: the Polish text in UTF-8 to its translation.
class KATALOG {
public:
    KATALOG(const unsigned char* dane, std::size_t rozmiar);
    // The translation, or null where the catalogue has none.
    const std::string* tlumaczenie(const std::string& tekst_utf8) const;
    std::size_t rozmiar() const { return pary_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> pary_;  // sorted by the Polish text
};

// The player's catalogue: chosen from the environment at its first use (before the first text
// is drawn), or as a test sets it. Null: the Polish source.
const KATALOG* katalog_gracza();
// Sets the player's catalogue as if these languages were asked for.
void ustaw_jezyki(const std::vector<std::string>& jezyki);

// An 8-bit Polish text in the player's language, in UTF-8, each line looked up on its own (a
// line without a translation, an empty one or a web address stays as it is). Empty where no line
// of it has a translation: the text is then drawn from its 8-bit source as it always was.
std::string przetlumacz(const std::string& tekst_8bit);
