// The game in the player's language: the captions, the options and the help as the environment
// chooses them, each compared with the same text drawn here in that language.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "czcionka.h"
#include "gra_w_oknie.h"
#include "guzik.h"
#include "jezyk.h"
#include "menu_opcji.h"
#include "napisy.h"
#include "odczyt.h"
#include "proces.h"
#include "serwer_x.h"
#include "specjalne.h"
#include "zgodnosc_sfml.h"

namespace okno {
namespace {

struct Jezyk {
    const char* nazwa;
    Srodowisko srodowisko;
    std::vector<std::string> jezyk;  // what the reference rendering is drawn in
    sf::String opcje;                // the OPCJE button's caption in it
};

std::ostream& operator<<(std::ostream& os, const Jezyk& j) {
    return os << j.nazwa;
}

NapisGry jak_w_grze(const sf::Text& tekst, unsigned rozmiar, std::uint32_t styl) {
    return {tekst.getString(), rozmiar, styl, tekst.getPosition().x, tekst.getPosition().y};
}

class WJezyku : public testing::TestWithParam<Jezyk> {
protected:
    void TearDown() override { ustaw_jezyki({"C"}); }
};

void sprawdz_jezyk(const Jezyk& j) {
    SerwerX::wspolny();
    ustawienie_czcionki();
    ustaw_jezyki(j.jezyk);
    OpcjeGry opcje;
    opcje.srodowisko = j.srodowisko;
    GraWOknie gra(opcje);

    // The reference's own language first: a reference in the wrong one would prove nothing.
    GUZIK opcje_wzor;
    opcje_wzor.nadaj(guzik_opcji);
    ASSERT_EQ(opcje_wzor.napis.getString(), j.opcje);

    const Zrzut z = gra.zrzut();
    for (const UKLAD_GUZIKA& u : guziki_boczne) {
        GUZIK guzik;
        guzik.nadaj(u);
        const Porownanie p = porownaj(z, jak_w_grze(guzik.napis, 14, sf::Text::Bold), kGuzik);
        EXPECT_TRUE(p.zgodne()) << u.napis << ": " << p.opis();
    }

    const Punkt przycisk_opcji = srodek(Guzik::opcje);
    gra.klik(przycisk_opcji.x, przycisk_opcji.y);
    ASSERT_TRUE(gra.czekaj_na_obraz([](const Zrzut& obraz) { return stan(obraz) == 3; }));
    const auto menu = std::make_unique<MENU_OPCJI>();
    std::vector<std::pair<NapisGry, Kolor>> napisy = {
        {jak_w_grze(menu->podpowiedz, 16, sf::Text::Bold), kPanel}};
    for (const sf::Text& opis : menu->opisy_opcji) {
        napisy.push_back({jak_w_grze(opis, 16, sf::Text::Bold), kPanel});
    }
    for (const Porownanie& p : porownaj(gra.zrzut(), napisy)) {
        EXPECT_TRUE(p.zgodne()) << p.opis();
    }

    const Punkt pomoc = srodek(Guzik::pomoc);
    gra.klik(pomoc.x, pomoc.y);
    const auto informacje = std::make_unique<INFORMACJE>();
    const NapisGry tekst_pomocy = jak_w_grze(informacje->tekst_pomocy, 20, sf::Text::Regular);
    ASSERT_TRUE(gra.czekaj_na_obraz([&](const Zrzut& obraz) {
        return porownaj(obraz, tekst_pomocy, kPanel).zgodne();
    })) << porownaj(gra.zrzut(), tekst_pomocy, kPanel).opis();
    // Boxes in the place of letters the font lacked would not have matched; nor does the
    // Polish help over another language's.
    if (katalog_gracza() != nullptr) {
        const NapisGry polska{tekst_pomocy_8bit(), 20, sf::Text::Regular, 260.f, 50.f};
        EXPECT_FALSE(porownaj(gra.zrzut(), polska, kPanel).zgodne());
    }
}

TEST_P(WJezyku, CaptionsOptionsAndHelpAreDrawnInIt) {
    ZELVON_TYLKO_LINUX("the Windows game takes its language from wine's UI languages");
    sprawdz_jezyk(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Jezyki, WJezyku,
    testing::Values(Jezyk{"C", {{{"LANG", "C"}}, {}}, {"C"}, napis_8bit("OPCJE")},
                    Jezyk{"pl_PL", {{{"LANG", "pl_PL.UTF-8"}}, {}}, {"pl"}, napis_8bit("OPCJE")},
                    Jezyk{"en",
                          {{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}}, {}},
                          {"en"},
                          unikod(U"OPTIONS")},
                    Jezyk{"xx_de",
                          {{{"LANGUAGE", "xx:de"}, {"LANG", "en_US.UTF-8"}}, {}},
                          {"de"},
                          unikod(U"SETUP")},
                    Jezyk{"uk_UA",
                          {{{"LANG", "uk_UA.UTF-8"}}, {}},
                          {"uk"},
                          unikod(U"\u041E\u041F\u0426\u0406\u0407")}),
    [](const testing::TestParamInfo<Jezyk>& info) { return std::string(info.param.nazwa); });

// Wine gives a Windows program the UI language of its Unix locale only where the system has that
// locale: one compiled here into a folder of this program's own, named through LOCPATH, needs no
// change to the system. Only the test's own locale is compiled: each test is a program of its
// own, and a locale takes localedef a few seconds.
std::filesystem::path lokalizacja(const std::string& jezyk) {
    static const KatalogTymczasowy katalog("zelvon-lokalizacje");
    Uruchomienie jak;
    jak.program = "/usr/bin/localedef";
    jak.argumenty = {"-i", jezyk, "-f", "UTF-8", (katalog.sciezka() / (jezyk + ".UTF-8")).string()};
    const std::optional<Koniec> koniec = Proces(jak).czekaj(60s);
    if (!koniec || !koniec->normalny() || koniec->kod() != 0) {
        throw std::runtime_error("localedef could not compile " + jezyk + " (package locales)");
    }
    return katalog.sciezka();
}

class PodWine : public WJezyku {};

TEST_P(PodWine, TheUiLanguageOrLanguageChoosesIt) {
    ZELVON_TYLKO_WINDOWS("the UI languages are Windows' own");
    Jezyk j = GetParam();
    for (auto& [nazwa, wartosc] : j.srodowisko.ustaw) {
        if (nazwa == "LOCPATH") {
            wartosc = lokalizacja(j.nazwa).string();
        }
    }
    sprawdz_jezyk(j);
}

INSTANTIATE_TEST_SUITE_P(
    Jezyki, PodWine,
    testing::Values(
        // Wine in the C locale is an English Windows; LANGUAGE goes before its UI language.
        Jezyk{"C", {{{"LANG", "C"}}, {}}, {"en"}, unikod(U"OPTIONS")},
        Jezyk{"de_DE", {{{"LANG", "de_DE.UTF-8"}, {"LOCPATH", ""}}, {}}, {"de"}, unikod(U"SETUP")},
        Jezyk{
            "pl_PL", {{{"LANG", "pl_PL.UTF-8"}, {"LOCPATH", ""}}, {}}, {"pl"}, napis_8bit("OPCJE")},
        Jezyk{"LANGUAGE_uk",
              {{{"LANGUAGE", "uk"}, {"LANG", "C"}}, {}},
              {"uk"},
              unikod(U"\u041E\u041F\u0426\u0406\u0407")}),
    [](const testing::TestParamInfo<Jezyk>& info) { return std::string(info.param.nazwa); });

}  // namespace
}  // namespace okno
