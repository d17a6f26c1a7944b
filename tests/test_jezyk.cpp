// The player's language from the environment and Windows' UI languages, and the catalogues' lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jezyk.h"

namespace {

// Every other unit test of this program sees the game's Polish, whatever the caller's locale.
class PolskiWTestach : public testing::Environment {
public:
    // The "C" list selects no catalogue, which is the state the tests of the Polish 8-bit texts
    // rely on. The environment's SetUp runs once, before the first test.
    void SetUp() override { ustaw_jezyki({"C"}); }
};
// The initializer runs during static initialization, so the environment is registered before the
// tests start. GoogleTest takes ownership of the object, so it must not be deleted here.
const testing::Environment* const polski_w_testach =
    testing::AddGlobalTestEnvironment(new PolskiWTestach);

// For tests that call ustaw_jezyki: the chosen language is state shared by the whole process and
// would otherwise carry over into the next test.
class JezykGracza : public testing::Test {
protected:
    // TearDown also runs after a failed ASSERT, so a test that stops halfway still gives the
    // Polish state back.
    void TearDown() override { ustaw_jezyki({"C"}); }
};

// Turns the null that stands for the built-in Polish into a name, so that the tables below can
// compare plain strings and a failure prints something readable.
std::string wybrany(const std::vector<std::string>& jezyki) {
    const KATALOG_OSADZONY* katalog = wybierz_katalog(jezyki);
    return katalog != nullptr ? katalog->jezyk : "(Polish)";
}

TEST(JezykPosix, FollowsGettextsOrderAndFallsBackToTheLanguageAlone) {
    struct Przypadek {
        ZMIENNE_JEZYKA zmienne;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* jezyk;
    };
    // The rows pin precedence as well as fallback: with LC_ALL=fr_FR, LC_MESSAGES=it_IT and
    // LANG=de_DE the answer is "fr", and taking away LC_ALL gives "it". An empty variable counts
    // as unset, so two empty ones let LANG decide.
    const Przypadek przypadki[] = {
        {{nullptr, nullptr, nullptr, nullptr}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "C"}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "POSIX"}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, "(Polish)"},
        // LANGUAGE is not read in the C locale, as glibc does not read it there.
        {{"de", nullptr, nullptr, "C"}, "(Polish)"},
        {{"de", nullptr, nullptr, nullptr}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "de"},
        {{nullptr, nullptr, nullptr, "de_AT.UTF-8@euro"}, "de"},
        {{nullptr, nullptr, nullptr, "pt_BR.UTF-8"}, "pt_BR"},
        {{nullptr, nullptr, nullptr, "pt_PT.UTF-8"}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "pl_PL.UTF-8"}, "(Polish)"},
        {{nullptr, nullptr, nullptr, "uk_UA.UTF-8"}, "uk"},
        {{nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, "(Polish)"},
        {{"xx:de", nullptr, nullptr, "en_US.UTF-8"}, "de"},
        {{"en", nullptr, nullptr, "de_DE.UTF-8"}, "en"},
        {{"::fr_CA:", nullptr, nullptr, "de_DE.UTF-8"}, "fr"},
        {{"pl:de", nullptr, nullptr, "de_DE.UTF-8"}, "(Polish)"},
        {{"C:de", nullptr, nullptr, "de_DE.UTF-8"}, "(Polish)"},
        // LANGUAGE's list stands for the locale; a list the game has nothing of shows Polish.
        {{"xx", nullptr, nullptr, "de_DE.UTF-8"}, "(Polish)"},
        {{"", nullptr, nullptr, "de_DE.UTF-8"}, "de"},
        {{nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8"}, "fr"},
        {{nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8"}, "it"},
        {{nullptr, "", "", "de_DE.UTF-8"}, "de"},
        {{"de", "C", nullptr, "fr_FR.UTF-8"}, "(Polish)"},
        {{nullptr, "C", nullptr, "fr_FR.UTF-8"}, "(Polish)"},
    };
    for (const Przypadek& p : przypadki) {
        // Keeps unset apart from empty in the failure message, since the table has rows for both.
        const auto opis = [](const char* z) { return z == nullptr ? "(unset)" : z; };
        EXPECT_EQ(wybrany(jezyki_posix(p.zmienne)), p.jezyk)
            << "LANGUAGE=" << opis(p.zmienne.language) << " LC_ALL=" << opis(p.zmienne.lc_all)
            << " LC_MESSAGES=" << opis(p.zmienne.lc_messages) << " LANG=" << opis(p.zmienne.lang);
    }
}

TEST(JezykWindows, TakesLanguageFirstThenTheUiLanguagesInTheirOrder) {
    struct Przypadek {
        const char* language;
        std::vector<std::string> interfejs;
        const char* jezyk;
    };
    // An unknown language is passed over, but Polish ends the search: xx-YY, fr-CA, de-DE gives
    // "fr", while pl-PL, de-DE stays Polish although a German catalogue exists.
    const Przypadek przypadki[] = {
        {nullptr, {"de-DE", "en-US"}, "de"},
        {nullptr, {"en-US"}, "en"},
        {nullptr, {"xx-YY", "fr-CA", "de-DE"}, "fr"},
        {nullptr, {"pl-PL", "de-DE"}, "(Polish)"},
        {nullptr, {"pt-BR"}, "pt_BR"},
        {nullptr, {}, "(Polish)"},
        {"uk", {"de-DE"}, "uk"},
        {"pl", {"en-US"}, "(Polish)"},
        {"", {"de-DE"}, "de"},
    };
    for (const Przypadek& p : przypadki) {
        // front() on an empty vector is undefined, and one row has no UI language, so the message
        // checks for that first.
        EXPECT_EQ(wybrany(jezyki_windows(p.language, p.interfejs)), p.jezyk)
            << "LANGUAGE=" << (p.language == nullptr ? "(unset)" : p.language) << ", "
            << (p.interfejs.empty() ? "no UI language" : p.interfejs.front());
    }
}

// A catalogue as msgfmt writes it on a big-endian machine: its header and one translation.
std::vector<unsigned char> katalog_big_endian() {
    // Sources must stand in sorted order, as the format demands for binary search. The empty one
    // comes first, and its translation is the catalogue's header text.
    const std::string zrodla[] = {"", "Koniec gry!"};
    const std::string przeklady[] = {"Content-Type: text/plain; charset=UTF-8\n", "Game over!"};
    std::vector<unsigned char> dane;
    // Writes the highest byte first by shifting, so 0x950412DE becomes 95 04 12 DE whatever the
    // byte order of the machine running the test.
    const auto slowo = [&](std::uint32_t w) {
        for (int i = 3; i >= 0; --i) {
            dane.push_back(static_cast<unsigned char>(w >> (8 * i)));
        }
    };
    // Strings begin after the seven-word header (28 bytes) and two tables of two 8-byte entries:
    // 28 + 32 = 60.
    const std::uint32_t tekst = 28 + 2 * 16;
    // The header words in order: magic number, revision, number of strings, offset of the source
    // table (28), offset of the translation table (44), then size and offset of a hash table, both
    // 0 for none.
    slowo(0x950412DEu);
    slowo(0);
    slowo(2);
    slowo(28);
    slowo(28 + 16);
    slowo(0);
    slowo(0);
    std::uint32_t gdzie = tekst;
    // Lengths leave out the closing NUL but offsets step over it: the sources land at 60 and 61,
    // the translations at 73 and 114.
    for (const auto* tabela : {zrodla, przeklady}) {
        for (int i = 0; i < 2; ++i) {
            slowo(static_cast<std::uint32_t>(tabela[i].size()));
            slowo(gdzie);
            gdzie += static_cast<std::uint32_t>(tabela[i].size()) + 1;
        }
    }
    // The text must follow in the same order as the entries above, or the offsets already written
    // would point at the wrong strings.
    for (const auto* tabela : {zrodla, przeklady}) {
        for (int i = 0; i < 2; ++i) {
            dane.insert(dane.end(), tabela[i].begin(), tabela[i].end());
            dane.push_back(0);
        }
    }
    return dane;
}

TEST(Katalog, ReadsEitherByteOrderAndLeavesOutTheHeader) {
    const std::vector<unsigned char> dane = katalog_big_endian();
    const KATALOG katalog(dane.data(), dane.size());
    // The file holds two entries, but the one with the empty source is the header and is not
    // counted.
    ASSERT_EQ(katalog.rozmiar(), 1u);
    ASSERT_NE(katalog.tlumaczenie("Koniec gry!"), nullptr);
    EXPECT_EQ(*katalog.tlumaczenie("Koniec gry!"), "Game over!");
    EXPECT_EQ(katalog.tlumaczenie(""), nullptr);
    EXPECT_EQ(katalog.tlumaczenie("Koniec"), nullptr);

    // Cut short, its entries point past the end: nothing is read from beyond it.
    const KATALOG obciety(dane.data(), dane.size() - 12);
    // The whole file is 125 bytes. Without the last 12 it ends at 113, just before offset 114
    // where "Game over!" should start.
    EXPECT_EQ(obciety.tlumaczenie("Koniec gry!"), nullptr);
    const unsigned char smieci[] = {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 't'};
    // Nine bytes cannot even hold the 28-byte header, so the catalogue comes out empty.
    EXPECT_EQ(KATALOG(smieci, sizeof smieci).rozmiar(), 0u);
}

TEST_F(JezykGracza, EachLineIsLookedUpAndPolishKeepsItsEightBitSource) {
    ustaw_jezyki({"de_DE.UTF-8"});
    ASSERT_NE(katalog_gracza(), nullptr);
    // The 8-bit "ó" finds the UTF-8 source text the catalogue holds.
    EXPECT_EQ(przetlumacz("5 kolor\xF3w (domyslne)"), "5 Farben (Standard)");
    // The text is translated line by line: blank lines stay, and lines without a translation, such
    // as the names and the address, pass through unchanged.
    EXPECT_EQ(przetlumacz("Pomoc\n\nAutorzy gry:\nZespol Zelvon\nhttp://www.zelvon.example/"),
              "Hilfe\n\nAutoren:\nZespol Zelvon\nhttp://www.zelvon.example/");
    // A number, an empty text or a text with no line translated: none, the 8-bit path draws it.
    for (const char* bez : {"0", "", "\n", "Zelvon\nZespol Zelvon"}) {
        EXPECT_EQ(przetlumacz(bez), "") << bez;
    }

    ustaw_jezyki({"uk"});
    EXPECT_EQ(przetlumacz("REKORDY"), "\u0420\u0415\u041A\u041E\u0420\u0414\u0418");
    for (const std::vector<std::string>& polski :
         std::vector<std::vector<std::string>>{{"pl_PL.UTF-8"}, {"C"}, {"xx"}, {}}) {
        // The first round starts from Ukrainian, so it also shows that choosing Polish drops a
        // catalogue already in use. The empty list must do the same as a Polish or unknown one.
        ustaw_jezyki(polski);
        EXPECT_EQ(katalog_gracza(), nullptr);
        EXPECT_EQ(przetlumacz("REKORDY"), "");
    }
}

}  // namespace
