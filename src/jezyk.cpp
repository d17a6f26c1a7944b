// The player's language from the environment or Windows' UI languages, and the catalogues' lookup.
#include "jezyk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <sstream>

#include "czcionka.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::vector<std::string> lista(const char* tekst) {
    std::vector<std::string> wynik;
    std::istringstream strumien(tekst);
    for (std::string slowo; std::getline(strumien, slowo, ':');) {
        if (!slowo.empty()) {
            wynik.push_back(slowo);
        }
    }
    return wynik;
}

bool ustawiona(const char* zmienna) {
    return zmienna != nullptr && *zmienna != '\0';
}

// "de_AT.UTF-8@euro" and Windows' "de-AT" both name de_AT.
std::string bez_kodowania(std::string jezyk) {
    jezyk = jezyk.substr(0, jezyk.find_first_of(".@"));
    std::replace(jezyk.begin(), jezyk.end(), '-', '_');
    return jezyk;
}

}  // namespace

std::vector<std::string> jezyki_posix(const ZMIENNE_JEZYKA& zmienne) {
    const char* lokalizacja = nullptr;
    for (const char* z : {zmienne.lc_all, zmienne.lc_messages, zmienne.lang}) {
        if (ustawiona(z)) {
            lokalizacja = z;
            break;
        }
    }
    // As glibc does: a program in the C locale shows its source texts, whatever LANGUAGE says.
    if (lokalizacja == nullptr || std::string(lokalizacja) == "C" ||
        std::string(lokalizacja) == "POSIX") {
        return {"C"};
    }
    if (ustawiona(zmienne.language)) {
        return lista(zmienne.language);
    }
    return {lokalizacja};
}

std::vector<std::string> jezyki_windows(const char* language,
                                        const std::vector<std::string>& jezyki_interfejsu) {
    if (ustawiona(language)) {
        return lista(language);
    }
    return jezyki_interfejsu;
}

const KATALOG_OSADZONY* wybierz_katalog(const std::vector<std::string>& jezyki) {
    for (const std::string& jezyk : jezyki) {
        const std::string pelny = bez_kodowania(jezyk);
        const std::string sam_jezyk = pelny.substr(0, pelny.find('_'));
        if (pelny == "C" || pelny == "POSIX" || sam_jezyk == "pl") {
            return nullptr;
        }
        for (const std::string& kandydat : {pelny, sam_jezyk}) {
            for (std::size_t i = 0; i < liczba_katalogow_osadzonych; ++i) {
                if (kandydat == katalogi_osadzone[i].jezyk) {
                    return &katalogi_osadzone[i];
                }
            }
        }
    }
    return nullptr;
}

KATALOG::KATALOG(const unsigned char* dane, std::size_t rozmiar) {
    // msgfmt writes the machine's byte order; the magic number tells which it was.
    const auto slowo = [&](std::size_t gdzie, bool odwrotnie) -> std::uint32_t {
        if (gdzie + 4 > rozmiar) {
            return 0;
        }
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t bajt = dane[gdzie + (odwrotnie ? 3 - i : i)];
            w |= bajt << (8 * i);
        }
        return w;
    };
    bool odwrotnie = false;
    if (slowo(0, false) != 0x950412DEu) {
        odwrotnie = true;
        if (slowo(0, true) != 0x950412DEu) {
            return;
        }
    }
    const std::uint32_t liczba = slowo(8, odwrotnie);
    const std::uint32_t zrodla = slowo(12, odwrotnie);
    const std::uint32_t przeklady = slowo(16, odwrotnie);
    const auto napis = [&](std::uint32_t tabela, std::uint32_t i, std::string& wynik) {
        const std::size_t dlugosc = slowo(tabela + 8u * i, odwrotnie);
        const std::size_t poczatek = slowo(tabela + 8u * i + 4, odwrotnie);
        if (poczatek > rozmiar || dlugosc > rozmiar - poczatek) {
            return false;
        }
        wynik.assign(reinterpret_cast<const char*>(dane) + poczatek, dlugosc);
        return true;
    };
    for (std::uint32_t i = 0; i < liczba; ++i) {
        std::string zrodlo, przeklad;
        // The entry with an empty source text is the catalogue's header, not a translation.
        if (napis(zrodla, i, zrodlo) && napis(przeklady, i, przeklad) && !zrodlo.empty()) {
            pary_.emplace_back(std::move(zrodlo), std::move(przeklad));
        }
    }
    std::sort(pary_.begin(), pary_.end());
}

const std::string* KATALOG::tlumaczenie(const std::string& tekst_utf8) const {
    const auto it = std::lower_bound(pary_.begin(), pary_.end(), tekst_utf8,
                                     [](const std::pair<std::string, std::string>& para,
                                        const std::string& klucz) { return para.first < klucz; });
    return it != pary_.end() && it->first == tekst_utf8 ? &it->second : nullptr;
}

namespace {

std::vector<std::string> jezyki_otoczenia() {
#ifdef _WIN32
    std::vector<std::string> interfejs;
    ULONG ile = 0;
    ULONG dlugosc = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &ile, nullptr, &dlugosc) && dlugosc > 0) {
        std::vector<wchar_t> bufor(dlugosc);
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &ile, bufor.data(), &dlugosc)) {
            // Names one after another, each ending in a null, the list in two.
            for (const wchar_t* nazwa = bufor.data(); *nazwa != L'\0';
                 nazwa += std::wcslen(nazwa) + 1) {
                interfejs.emplace_back(nazwa, nazwa + std::wcslen(nazwa));
            }
        }
    }
    if (interfejs.empty()) {
        wchar_t nazwa[LOCALE_NAME_MAX_LENGTH];
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), nazwa,
                             LOCALE_NAME_MAX_LENGTH, 0) > 0) {
            interfejs.emplace_back(nazwa, nazwa + std::wcslen(nazwa));
        }
    }
    return jezyki_windows(std::getenv("LANGUAGE"), interfejs);
#else
    ZMIENNE_JEZYKA zmienne;
    zmienne.language = std::getenv("LANGUAGE");
    zmienne.lc_all = std::getenv("LC_ALL");
    zmienne.lc_messages = std::getenv("LC_MESSAGES");
    zmienne.lang = std::getenv("LANG");
    return jezyki_posix(zmienne);
#endif
}

struct JEZYK_GRACZA {
    bool wybrany = false;
    std::unique_ptr<KATALOG> katalog;

    void wybierz(const std::vector<std::string>& jezyki) {
        const KATALOG_OSADZONY* osadzony = wybierz_katalog(jezyki);
        katalog = osadzony != nullptr ? std::make_unique<KATALOG>(osadzony->dane, osadzony->rozmiar)
                                      : nullptr;
        wybrany = true;
    }
};

JEZYK_GRACZA& jezyk_gracza() {
    static JEZYK_GRACZA jezyk;
    return jezyk;
}

}  // namespace

const KATALOG* katalog_gracza() {
    JEZYK_GRACZA& jezyk = jezyk_gracza();
    if (!jezyk.wybrany) {
        jezyk.wybierz(jezyki_otoczenia());
    }
    return jezyk.katalog.get();
}

void ustaw_jezyki(const std::vector<std::string>& jezyki) {
    jezyk_gracza().wybierz(jezyki);
}

std::string przetlumacz(const std::string& tekst_8bit) {
    const KATALOG* katalog = katalog_gracza();
    if (katalog == nullptr) {
        return {};
    }
    std::string wynik;
    bool przetlumaczony = false;
    std::size_t poczatek = 0;
    while (true) {
        const std::size_t koniec = std::min(tekst_8bit.find('\n', poczatek), tekst_8bit.size());
        const sf::String linia = napis_8bit(tekst_8bit.substr(poczatek, koniec - poczatek));
        const auto utf8 = linia.toUtf8();
        const std::string zrodlo(utf8.begin(), utf8.end());
        const std::string* przeklad = zrodlo.empty() ? nullptr : katalog->tlumaczenie(zrodlo);
        przetlumaczony = przetlumaczony || przeklad != nullptr;
        wynik += przeklad != nullptr ? *przeklad : zrodlo;
        if (koniec == tekst_8bit.size()) {
            break;
        }
        wynik += '\n';
        poczatek = koniec + 1;
    }
    return przetlumaczony ? wynik : std::string();
}
