// A window opened by SFML the way the game opens its own, in an exe that carries the game's
// manifest: prints the DPI awareness Windows gives the process and the thread once SFML has
// asked for its own. The functions are looked up at run time: older systems lack them.
#include <windows.h>

#include <SFML/Window.hpp>

#include <cstdio>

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
    std::printf(" IsProcessDPIAware=%s\n",
                czy == nullptr ? "n/a" : (czy() ? "yes" : "no"));
    std::fflush(stdout);
}

}  // namespace

int main() {
    wypisz("before the window");
    sf::Window okno(sf::VideoMode(800, 600), "Zelvon", sf::Style::Titlebar | sf::Style::Close);
    wypisz("with the window");
    okno.close();
    return 0;
}
