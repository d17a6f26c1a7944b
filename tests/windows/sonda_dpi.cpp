// A window opened by SFML the way the game opens its own, in an exe that carries the game's
// resources: prints the DPI settings the loader read from the manifest, then the DPI awareness
// Windows gives the process and the thread before and after SFML asks for its own. The
// functions are looked up at run time: older systems lack some of them.
#include <windows.h>

#include <SFML/Window.hpp>

#include <cstdio>
#include <string>

namespace {

const char* nazwa_swiadomosci(int swiadomosc) {
    switch (swiadomosc) {
        case 0:
            return "unaware";
        case 1:
            return "system";
        case 2:
            return "per-monitor";
        default:
            return "invalid";
    }
}

template <typename Funkcja>
Funkcja znajdz(const char* biblioteka, const char* nazwa) {
    HMODULE modul = LoadLibraryA(biblioteka);
    if (modul == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Funkcja>(reinterpret_cast<void*>(GetProcAddress(modul, nazwa)));
}

void wypisz(const char* kiedy) {
    using Kontekst = void*;
    using KontekstWatku = Kontekst(WINAPI*)();
    using Swiadomosc = int(WINAPI*)(Kontekst);
    using SwiadomoscProcesu = HRESULT(WINAPI*)(HANDLE, int*);
    using CzySwiadomy = BOOL(WINAPI*)();

    std::printf("%s:", kiedy);
    auto kontekst_watku = znajdz<KontekstWatku>("user32.dll", "GetThreadDpiAwarenessContext");
    auto swiadomosc = znajdz<Swiadomosc>("user32.dll", "GetAwarenessFromDpiAwarenessContext");
    if (kontekst_watku != nullptr && swiadomosc != nullptr) {
        std::printf(" thread=%s", nazwa_swiadomosci(swiadomosc(kontekst_watku())));
    } else {
        std::printf(" thread=n/a");
    }
    auto procesu = znajdz<SwiadomoscProcesu>("shcore.dll", "GetProcessDpiAwareness");
    int wartosc = -1;
    if (procesu != nullptr && procesu(nullptr, &wartosc) == S_OK) {
        std::printf(" process=%s", nazwa_swiadomosci(wartosc));
    } else {
        std::printf(" process=n/a");
    }
    auto czy = znajdz<CzySwiadomy>("user32.dll", "IsProcessDPIAware");
    std::printf(" IsProcessDPIAware=%s\n", czy == nullptr ? "n/a" : (czy() ? "yes" : "no"));
    std::fflush(stdout);
}

// One setting of the process's default activation context, the exe's manifest: "none" when
// the manifest does not have it.
std::string ustawienie(const wchar_t* przestrzen, const wchar_t* nazwa) {
    using Ustawienia =
        BOOL(WINAPI*)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T, SIZE_T*);
    auto czytaj = znajdz<Ustawienia>("kernel32.dll", "QueryActCtxSettingsW");
    wchar_t bufor[128] = {};
    if (czytaj == nullptr || !czytaj(0, nullptr, przestrzen, nazwa, bufor, 128, nullptr)) {
        return "none";
    }
    std::string tekst;
    for (const wchar_t* z = bufor; *z != 0; ++z) {
        tekst += *z < 128 ? static_cast<char>(*z) : '?';
    }
    return tekst;
}

}  // namespace

int main() {
    std::printf(
        "manifest: dpiAware=%s dpiAwareness=%s\n",
        ustawienie(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware").c_str(),
        ustawienie(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness")
            .c_str());
    wypisz("before the window");
    sf::Window okno(sf::VideoMode(800, 600), "Zelvon", sf::Style::Titlebar | sf::Style::Close);
    wypisz("with the window");
    okno.close();
    return 0;
}
