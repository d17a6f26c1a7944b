// The stand-in for what DOTACJA starts, on either build, and what it was started with.
#include "otwieracz.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace okno {

namespace {

// The stand-in browser, cross-compiled by the build next to the test binaries.
std::string plik_przegladarki() {
#ifdef ZELVON_PRZEGLADARKA
    return ZELVON_PRZEGLADARKA;
#else
    throw std::runtime_error("this test binary was built without the stand-in browser");
#endif
}

// Wine shows the whole Unix file system as drive Z:.
std::string sciezka_windows(const std::filesystem::path& sciezka) {
    std::string wynik = "Z:" + sciezka.string();
    for (char& znak : wynik) {
        znak = znak == '/' ? '\\' : znak;
    }
    return wynik;
}

}  // namespace

void Otwieracz::zarejestruj_przegladarke(Tryb tryb) {
    const auto exe = katalog_.sciezka() / "przegladarka.exe";
    std::filesystem::copy_file(plik_przegladarki(), exe);
    if (tryb == Tryb::czeka_na_puszczenie) {
        pisz_plik(katalog_.sciezka() / "czekaj", "");
    }
    // As a browser's installer writes it; the game keeps only the quoted program.
    polecenie_ = "\"" + sciezka_windows(exe) + "\" -osint -url \"%1\"";
    ustaw_polecenie_przegladarki(polecenie_);
}

void ustaw_polecenie_przegladarki(const std::optional<std::string>& polecenie, bool rozwijane) {
    const std::string klucz = "HKCR\\HTTP\\shell\\open\\command";
    std::vector<std::string> argumenty{"reg", "delete", klucz, "/f"};
    if (polecenie) {
        argumenty = {"reg", "add",      klucz, "/ve", "/t", rozwijane ? "REG_EXPAND_SZ" : "REG_SZ",
                     "/d",  *polecenie, "/f"};
    }
    const Koniec koniec = uruchom_obok_gry(argumenty);
    if (polecenie && koniec.kod() != 0) {
        throw std::runtime_error("wine reg add failed: " + koniec.opis());
    }
}

Otwieracz::Otwieracz(Tryb tryb) {
    if (polecenie_gry().windows()) {
        zarejestruj_przegladarke(tryb);
        return;
    }
    // One line a run, "<pid> <argc>" and a tab before each argument: a tab cannot stand in the
    // site's address, so the arguments come back as the game passed them.
    std::string skrypt =
        "#!/bin/sh\n"
        "d='" +
        katalog_.sciezka().string() +
        "'\n"
        "t=$(printf '\\t')\n"
        "wpis=\"$$ $#\"\n"
        "for a in \"$@\"; do wpis=\"$wpis$t$a\"; done\n"
        "printf '%s\\n' \"$wpis\" >> \"$d/log\"\n";
    if (tryb == Tryb::czeka_na_puszczenie) {
        skrypt +=
            "i=0\n"
            "while [ -d \"$d\" ] && [ ! -e \"$d/puszczony\" ] && [ $i -lt 300 ]; do\n"
            "  sleep 0.1; i=$((i + 1))\n"
            "done\n";
    }
    const auto plik = katalog_.sciezka() / "xdg-open";
    pisz_plik(plik, skrypt);
    ::chmod(plik.c_str(), 0755);
}

Otwieracz::~Otwieracz() {
    pusc();
}

OpcjeGry Otwieracz::opcje() const {
    OpcjeGry opcje;
    if (polecenie_gry().windows()) {
        return opcje;  // the registry says where the browser is
    }
    const char* path = std::getenv("PATH");
    opcje.srodowisko.ustaw.push_back(
        {"PATH", katalog_.sciezka().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")});
    return opcje;
}

std::vector<Otwieracz::Wywolanie> Otwieracz::wywolania() const {
    std::vector<Wywolanie> wynik;
    std::string tresc = czytaj_plik(katalog_.sciezka() / "log");
    // A line still being written is not a run yet: its arguments may be cut short.
    tresc.erase(tresc.rfind('\n') + 1);
    std::istringstream log(tresc);
    std::string linia;
    while (std::getline(log, linia)) {
        Wywolanie w;
        std::istringstream pola(linia);
        pola >> w.pid >> w.argc;
        std::string reszta;
        std::getline(pola, reszta);
        std::string::size_type od = 0;
        while (od < reszta.size()) {
            const auto tab = reszta.find('\t', od + 1);
            w.argumenty.push_back(reszta.substr(od + 1, tab - od - 1));
            od = tab == std::string::npos ? reszta.size() : tab;
        }
        wynik.push_back(w);
    }
    return wynik;
}

int Otwieracz::ile() const {
    return static_cast<int>(wywolania().size());
}

bool Otwieracz::czekaj_na(int wywolan, std::chrono::milliseconds limit) const {
    return czekaj_az([&] { return ile() >= wywolan; }, limit);
}

void Otwieracz::pusc() const {
    pisz_plik(katalog_.sciezka() / "puszczony", "");
}

}  // namespace okno
