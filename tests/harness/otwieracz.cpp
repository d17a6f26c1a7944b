#include "otwieracz.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

namespace okno {

Otwieracz::Otwieracz(Tryb tryb) {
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
