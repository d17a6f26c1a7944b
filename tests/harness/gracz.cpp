// The window tests' player: reads the board from the pixels and makes legal moves with clicks.
#include "gracz.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "napisy.h"

namespace okno {

namespace {

int wolne(const Kody& kody) {
    return static_cast<int>(std::count(kody.begin(), kody.end(), 0));
}

std::string jako_tekst(const Kody& kody) {
    std::string tekst;
    for (int i = 0; i < 81; ++i) {
        const int kod = kody[static_cast<size_t>(i)];
        tekst += kod == 0 ? '.' : kod < 0 ? '?' : static_cast<char>('0' + kod);
        if (i % 9 == 8) {
            tekst += i == 80 ? "" : "/";
        }
    }
    return tekst;
}

std::string jako_tekst(const Ruch& ruch) {
    std::ostringstream o;
    o << "(" << ruch.z / 9 << "," << ruch.z % 9 << ") -> (" << ruch.na / 9 << "," << ruch.na % 9
      << ")";
    return o.str();
}

// How far a ball of colour `kolor` at `pole` is from a line: the most balls of its colour in
// any five cells in a row through it that hold nothing else. 0 when every such window is
// blocked by another colour.
int potencjal(const Kody& kody, int pole, int kolor) {
    static const int kierunki[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    const int r0 = pole / 9;
    const int c0 = pole % 9;
    int najlepszy = 0;
    for (const auto& kierunek : kierunki) {
        for (int przesuniecie = -4; przesuniecie <= 0; ++przesuniecie) {
            int ile = 0;
            bool wolne_okno = true;
            for (int k = 0; k < 5 && wolne_okno; ++k) {
                const int r = r0 + (przesuniecie + k) * kierunek[0];
                const int c = c0 + (przesuniecie + k) * kierunek[1];
                if (r < 0 || r > 8 || c < 0 || c > 8) {
                    wolne_okno = false;
                    break;
                }
                const int kod = r == r0 && c == c0 ? kolor : kody[static_cast<size_t>(9 * r + c)];
                if (kod == kolor) {
                    ++ile;
                } else if (kod != 0) {
                    wolne_okno = false;
                }
            }
            if (wolne_okno) {
                najlepszy = std::max(najlepszy, ile);
            }
        }
    }
    return najlepszy;
}

Kody po_ruchu(Kody kody, const Ruch& ruch) {
    kody[static_cast<size_t>(ruch.na)] = kody[static_cast<size_t>(ruch.z)];
    kody[static_cast<size_t>(ruch.z)] = 0;
    return kody;
}

bool cos_wybrane(const Zrzut& z) {
    for (int i = 0; i < 81; ++i) {
        if (wybrana(z, i / 9, i % 9)) {
            return true;
        }
    }
    return false;
}

// The box's inside, where the score is drawn: 70x40 at (90, 95).
constexpr Prostokat kRamkaWyniku{90, 95, 70, 40};

std::vector<Kolor> wnetrze_ramki(const Zrzut& z) {
    std::vector<Kolor> piksele;
    const Prostokat& r = kRamkaWyniku;
    for (int y = r.y; y < r.y + r.wysokosc; ++y) {
        for (int x = r.x; x < r.x + r.szerokosc; ++x) {
            piksele.push_back(z(x, y));
        }
    }
    return piksele;
}

}  // namespace

std::optional<Ruch> wybierz_ruch(const Kody& kody, int kolory, Zamiar zamiar, std::mt19937& los) {
    std::uniform_real_distribution<double> szum(0.0, 0.5);
    std::optional<Ruch> najlepszy;
    double najlepsza_ocena = 0.0;
    for (int z = 0; z < 81; ++z) {
        const int kolor = kody[static_cast<size_t>(z)];
        if (kolor <= 0) {
            continue;
        }
        const auto cele = osiagalne(kody, z);
        const int przed = potencjal(kody, z, kolor);
        for (int na = 0; na < 81; ++na) {
            if (!cele[static_cast<size_t>(na)]) {
                continue;
            }
            const Kody po = po_ruchu(kody, {z, na});
            const int punkty = usun_linie(po, kolory).punkty;
            const int teraz = potencjal(po, na, kolor);
            double ocena = szum(los);
            switch (zamiar) {
                case Zamiar::punkty:
                    ocena += punkty > 0 ? 1000.0 + punkty : teraz * teraz - przed * przed;
                    break;
                case Zamiar::koniec:
                    ocena += punkty > 0 ? -1000.0 : -teraz * teraz;
                    break;
                case Zamiar::bez_linii:
                    if (punkty > 0) {
                        continue;
                    }
                    break;
            }
            if (!najlepszy || ocena > najlepsza_ocena) {
                najlepszy = Ruch{z, na};
                najlepsza_ocena = ocena;
            }
        }
    }
    return najlepszy;
}

bool pokazuje_wynik(const Zrzut& zrzut, int wynik) {
    // Each number is drawn once per test program: a game's score takes few values.
    static std::map<int, std::vector<Kolor>> wzory;
    auto wzor = wzory.find(wynik);
    if (wzor == wzory.end()) {
        const NapisGry napis{std::to_string(wynik), 24, sf::Text::Regular, 100.f, 100.f};
        wzor = wzory.emplace(wynik, wnetrze_ramki(narysuj(napis, kGuzik))).first;
    }
    return wnetrze_ramki(zrzut) == wzor->second;
}

std::optional<int> odczytaj_wynik(const Zrzut& zrzut, int od, int do_) {
    for (int wynik = od; wynik <= do_; ++wynik) {
        if (pokazuje_wynik(zrzut, wynik)) {
            return wynik;
        }
    }
    return std::nullopt;
}

Gracz::Gracz(GraWOknie& gra, std::optional<int> wynik, int kolory, unsigned ziarno)
    : gra_(gra), kolory_(kolory), los_(ziarno) {
    if (!wynik) {
        wynik = odczytaj_wynik(gra_.zrzut());
        if (!wynik) {
            throw std::runtime_error("gracz: the score box shows no number from 0 to 300");
        }
    }
    wynik_ = *wynik;
}

Tura Gracz::ruch(Zamiar zamiar) {
    const Zrzut z = gra_.zrzut();
    if (stan(z) != 1) {
        throw std::runtime_error("gracz: the game is not in play (state " +
                                 std::to_string(stan(z)) + ")");
    }
    const Kody kody = plansza(z);
    const auto ruch = wybierz_ruch(kody, kolory_, zamiar, los_);
    if (!ruch) {
        throw std::runtime_error("gracz: no move on the board " + jako_tekst(kody));
    }
    return this->ruch(*ruch);
}

Tura Gracz::ruch(const Ruch& ruch) {
    Tura tura;
    tura.ruch = ruch;
    const Zrzut z0 = gra_.zrzut();
    tura.przed = plansza(z0);
    tura.podglad_przed = podglad(z0);
    const std::string co = jako_tekst(ruch) + " on " + jako_tekst(tura.przed);

    const Punkt z = srodek_pola(ruch.z / 9, ruch.z % 9);
    gra_.klik(z.x, z.y);
    if (!gra_.czekaj_na_obraz(
            [&](const Zrzut& obraz) { return wybrana(obraz, ruch.z / 9, ruch.z % 9); })) {
        throw std::runtime_error("gracz: the ball did not show selected: " + co);
    }
    const Punkt na = srodek_pola(ruch.na / 9, ruch.na % 9);
    gra_.klik(na.x, na.y);
    // A turn is handled within one event, so any frame after the click shows all of it.
    const bool widac = gra_.czekaj_na_obraz([&](const Zrzut& obraz) {
        const int s = stan(obraz);
        if (s == 2) {
            return true;
        }
        const Kody teraz = plansza(obraz);
        return s == 1 && teraz != tura.przed && !cos_wybrane(obraz) &&
               std::find(teraz.begin(), teraz.end(), -1) == teraz.end();
    });
    if (!widac) {
        throw std::runtime_error("gracz: the window never showed the move " + co);
    }
    ++ruchy_;
    tura.zrzut = gra_.zrzut();
    tura.stan = stan(tura.zrzut);
    std::ostringstream niezgodnosc;

    const Kody po_przesunieciu = po_ruchu(tura.przed, ruch);
    const PoLiniach linie = usun_linie(po_przesunieciu, kolory_);
    tura.linia = linie.punkty > 0;
    if (tura.stan == 2) {
        tura.po.fill(-1);
        tura.podglad_po = podglad(tura.zrzut);
        if (tura.linia || wolne(po_przesunieciu) > 3) {
            niezgodnosc << "the game ended with cells left for the new balls; ";
        }
    } else {
        tura.po = plansza(tura.zrzut);
        tura.podglad_po = podglad(tura.zrzut);
        std::vector<int> zmienione;
        for (int i = 0; i < 81; ++i) {
            const auto p = static_cast<size_t>(i);
            const int byl = po_przesunieciu[p];
            const int jest = tura.po[p];
            if (byl == 0 && jest != 0) {
                tura.nowe.push_back(i);
            } else if (byl != 0 && jest == 0) {
                tura.znikniete.push_back(i);
            } else if (byl != jest) {
                zmienione.push_back(i);
            }
        }
        if (!zmienione.empty()) {
            niezgodnosc << zmienione.size() << " balls changed colour; ";
        }
        if (tura.linia) {
            tura.punkty = linie.punkty;
            if (tura.po != linie.kody) {
                niezgodnosc << "the line left " << jako_tekst(tura.po) << ", expected "
                            << jako_tekst(linie.kody) << "; ";
            }
            if (tura.podglad_po != tura.podglad_przed) {
                niezgodnosc << "the preview changed though the move made a line; ";
            }
        } else if (tura.znikniete.empty()) {
            const size_t ile = static_cast<size_t>(std::min(3, wolne(po_przesunieciu)));
            std::vector<int> kolory_nowych;
            for (int i : tura.nowe) {
                kolory_nowych.push_back(tura.po[static_cast<size_t>(i)]);
            }
            std::vector<int> zapowiedziane(tura.podglad_przed.begin(),
                                           tura.podglad_przed.begin() + static_cast<long>(ile));
            std::sort(kolory_nowych.begin(), kolory_nowych.end());
            std::sort(zapowiedziane.begin(), zapowiedziane.end());
            if (kolory_nowych != zapowiedziane) {
                niezgodnosc << tura.nowe.size() << " new balls not in the previewed colours; ";
            }
        } else {
            // The new balls made a line themselves: where they landed is partly gone from
            // sight, so the box tells the points. The fewest a line can bring is the number of
            // colours in play: three in a three-colour game, not five.
            const auto wynik = odczytaj_wynik(tura.zrzut, wynik_ + kolory_, wynik_ + 200);
            if (wynik) {
                tura.punkty = *wynik - wynik_;
            } else {
                niezgodnosc << "new balls' line, and the score box shows no number above " << wynik_
                            << "; ";
            }
        }
    }
    wynik_ += tura.punkty;
    tura.wynik = wynik_;
    if (!pokazuje_wynik(tura.zrzut, wynik_)) {
        niezgodnosc << "the score box does not show " << wynik_ << "; ";
    }
    if (!niezgodnosc.str().empty()) {
        tura.niezgodnosc = "move " + co + ": " + niezgodnosc.str();
    }
    return tura;
}

int Gracz::graj_do_punktow(int minimum, int limit_ruchow) {
    for (int raz = 0; raz < limit_ruchow; ++raz) {
        if (wynik_ >= minimum) {
            return wynik_;
        }
        if (stan(gra_.zrzut()) == 2) {
            resetuj();
        }
        const Tura tura = ruch(Zamiar::punkty);
        if (!tura.niezgodnosc.empty()) {
            throw std::runtime_error("gracz: " + tura.niezgodnosc);
        }
    }
    if (wynik_ >= minimum) {
        return wynik_;
    }
    throw std::runtime_error("gracz: no score of " + std::to_string(minimum) + " in " +
                             std::to_string(limit_ruchow) + " moves");
}

int Gracz::graj_do_konca(int limit_ruchow) {
    for (int raz = 0; raz < limit_ruchow; ++raz) {
        if (stan(gra_.zrzut()) == 2) {
            return wynik_;
        }
        const Tura tura = ruch(Zamiar::koniec);
        if (!tura.niezgodnosc.empty()) {
            throw std::runtime_error("gracz: " + tura.niezgodnosc);
        }
    }
    if (stan(gra_.zrzut()) == 2) {
        return wynik_;
    }
    throw std::runtime_error("gracz: the game did not end in " + std::to_string(limit_ruchow) +
                             " moves");
}

void Gracz::resetuj() {
    const Punkt reset = srodek(Guzik::reset);
    gra_.klik(reset.x, reset.y);
    const bool nowa = gra_.czekaj_na_obraz([](const Zrzut& z) {
        if (stan(z) != 1) {
            return false;
        }
        const Kody kody = plansza(z);
        return std::count(kody.begin(), kody.end(), 0) == 78 && !cos_wybrane(z) &&
               pokazuje_wynik(z, 0);
    });
    if (!nowa) {
        throw std::runtime_error("gracz: RESET did not bring a new game");
    }
    wynik_ = 0;
}

Tura ruch_gracza(GraWOknie& gra, Zamiar zamiar) {
    Gracz gracz(gra);
    return gracz.ruch(zamiar);
}

int graj_do_punktow(GraWOknie& gra, int minimum) {
    Gracz gracz(gra);
    return gracz.graj_do_punktow(minimum);
}

int graj_do_konca(GraWOknie& gra) {
    Gracz gracz(gra);
    return gracz.graj_do_konca();
}

}  // namespace okno
