// A scaled window's pictures: shrunk back, compared, and the flashlight's darkness enlarged.
#include "skalowanie.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "obrazki.h"

namespace okno {

namespace {

// For each new pixel along one axis, the first old pixel it covers and how much of it and of
// each one after it; `wagi` holds `na_piksel` weights a pixel, zero where it covers fewer.
struct Udzialy {
    int na_piksel = 0;
    std::vector<int> od;
    std::vector<double> wagi;
};
Udzialy udzialy(int stary, int nowy) {
    Udzialy wynik;
    const double krok = static_cast<double>(stary) / nowy;
    wynik.na_piksel = static_cast<int>(std::ceil(krok)) + 1;
    wynik.od.resize(static_cast<size_t>(nowy));
    wynik.wagi.assign(static_cast<size_t>(nowy) * wynik.na_piksel, 0.);
    for (int i = 0; i < nowy; ++i) {
        const double poczatek = i * krok;
        const double koniec = (i + 1) * krok;
        const int od = static_cast<int>(std::floor(poczatek));
        wynik.od[static_cast<size_t>(i)] = od;
        for (int j = od; j < stary && j < koniec; ++j) {
            wynik.wagi[static_cast<size_t>(i * wynik.na_piksel + j - od)] =
                (std::min<double>(j + 1, koniec) - std::max<double>(j, poczatek)) / krok;
        }
    }
    return wynik;
}

// The darkness as the game has it compiled in: for each of its pixels the least and the most
// alpha among it and its eight neighbours (outside the image, none), worked out once.
class Ciemnosc {
public:
    Ciemnosc() {
        sf::Image obraz;
        if (!obraz.loadFromMemory(dane_ciemnosci, dane_ciemnosci_rozmiar)) {
            throw std::runtime_error("the darkness compiled into the game does not decode");
        }
        // The alpha with a border of two transparent pixels all round, then the least and the
        // most of three along rows, then of three of those along columns.
        constexpr int kSzer = kSzerokosc + 4;
        constexpr int kWys = kWysokosc + 4;
        std::vector<std::uint8_t> alfa(kSzer * kWys, 0);
        const std::uint8_t* piksele = obraz.getPixelsPtr();
        for (int y = 0; y < kWysokosc; ++y) {
            for (int x = 0; x < kSzerokosc; ++x) {
                alfa[static_cast<size_t>((y + 2) * kSzer + x + 2)] =
                    piksele[(static_cast<size_t>(y) * kSzerokosc + x) * 4 + 3];
            }
        }
        std::vector<std::uint8_t> mniej_w_wierszu(alfa.size(), 0);
        std::vector<std::uint8_t> wiecej_w_wierszu(alfa.size(), 0);
        for (int y = 0; y < kWys; ++y) {
            for (int x = 1; x + 1 < kSzer; ++x) {
                const std::uint8_t* a = alfa.data() + y * kSzer + x;
                mniej_w_wierszu[static_cast<size_t>(y * kSzer + x)] = std::min({a[-1], a[0], a[1]});
                wiecej_w_wierszu[static_cast<size_t>(y * kSzer + x)] =
                    std::max({a[-1], a[0], a[1]});
            }
        }
        for (int y = -1; y <= kWysokosc; ++y) {
            for (int x = -1; x <= kSzerokosc; ++x) {
                const size_t i = static_cast<size_t>((y + 2) * kSzer + x + 2);
                najmniej_[indeks(x, y)] = std::min(
                    {mniej_w_wierszu[i - kSzer], mniej_w_wierszu[i], mniej_w_wierszu[i + kSzer]});
                najwiecej_[indeks(x, y)] =
                    std::max({wiecej_w_wierszu[i - kSzer], wiecej_w_wierszu[i],
                              wiecej_w_wierszu[i + kSzer]});
            }
        }
    }
    // The least and the most alpha round the image's pixel (x, y); none a pixel or more
    // beyond its edge.
    std::pair<int, int> zakres(int x, int y) const {
        if (x < -1 || y < -1 || x > kSzerokosc || y > kWysokosc) {
            return {0, 0};
        }
        return {najmniej_[indeks(x, y)], najwiecej_[indeks(x, y)]};
    }

private:
    static constexpr int kSzerokosc = 1700;
    static constexpr int kWysokosc = 1300;
    static size_t indeks(int x, int y) {
        return static_cast<size_t>((y + 1) * (kSzerokosc + 2) + x + 1);
    }
    std::vector<std::uint8_t> najmniej_ =
        std::vector<std::uint8_t>((kSzerokosc + 2) * (kWysokosc + 2));
    std::vector<std::uint8_t> najwiecej_ =
        std::vector<std::uint8_t>((kSzerokosc + 2) * (kWysokosc + 2));
};

}  // namespace

Zrzut pomniejsz(const Zrzut& zrzut, int szerokosc, int wysokosc) {
    const Udzialy poziomo = udzialy(zrzut.szerokosc(), szerokosc);
    const Udzialy pionowo = udzialy(zrzut.wysokosc(), wysokosc);
    const int stara_szerokosc = zrzut.szerokosc();
    const int stara_wysokosc = zrzut.wysokosc();
    // Rows first, then columns, in doubles; rounded once at the end.
    std::vector<double> wiersze(static_cast<size_t>(szerokosc) * stara_wysokosc * 3, 0.);
    const std::uint8_t* const rgb = zrzut.rgb().data();
    double* const w = wiersze.data();
    const int* const od_x = poziomo.od.data();
    const double* const wagi_x = poziomo.wagi.data();
    const int n_x = poziomo.na_piksel;
    for (int y = 0; y < stara_wysokosc; ++y) {
        const std::uint8_t* const wiersz = rgb + static_cast<size_t>(y) * stara_szerokosc * 3;
        double* const cel = w + static_cast<size_t>(y) * szerokosc * 3;
        for (int x = 0; x < szerokosc; ++x) {
            double r = 0.;
            double g = 0.;
            double b = 0.;
            for (int j = 0; j < n_x && od_x[x] + j < stara_szerokosc; ++j) {
                const double waga = wagi_x[x * n_x + j];
                const std::uint8_t* const p = wiersz + (od_x[x] + j) * 3;
                r += waga * p[0];
                g += waga * p[1];
                b += waga * p[2];
            }
            cel[x * 3] = r;
            cel[x * 3 + 1] = g;
            cel[x * 3 + 2] = b;
        }
    }
    Zrzut wynik(szerokosc, wysokosc);
    std::uint8_t* cel = wynik.rgb_do_zapisu();
    const int n_y = pionowo.na_piksel;
    for (int y = 0; y < wysokosc; ++y) {
        const int od = pionowo.od[static_cast<size_t>(y)];
        const double* const wagi_y = pionowo.wagi.data() + static_cast<size_t>(y) * n_y;
        for (int x = 0; x < szerokosc * 3; ++x) {
            double suma = 0.;
            for (int j = 0; j < n_y && od + j < stara_wysokosc; ++j) {
                suma += wagi_y[j] * w[static_cast<size_t>(od + j) * szerokosc * 3 + x];
            }
            const long wartosc = std::lround(suma);
            *cel++ = static_cast<std::uint8_t>(wartosc < 0 ? 0 : wartosc > 255 ? 255 : wartosc);
        }
    }
    return wynik;
}

Roznice roznice(const Zrzut& a, const Zrzut& b, const std::vector<bool>& pominiete, int prog) {
    Roznice wynik;
    std::ostringstream pierwsze;
    const std::uint8_t* p = a.rgb().data();
    const std::uint8_t* q = b.rgb().data();
    const int ile = a.szerokosc() * a.wysokosc();
    for (int i = 0; i < ile; ++i, p += 3, q += 3) {
        if (pominiete[static_cast<size_t>(i)]) {
            continue;
        }
        if ((std::abs(p[0] - q[0]) > prog || std::abs(p[1] - q[1]) > prog ||
             std::abs(p[2] - q[2]) > prog) &&
            ++wynik.ile <= 3) {
            const int x = i % a.szerokosc();
            const int y = i / a.szerokosc();
            pierwsze << " (" << x << "," << y << ") " << a(x, y) << " for " << b(x, y);
        }
    }
    wynik.pierwsze = pierwsze.str();
    return wynik;
}

int nie_pasuje_do_latarki(const Zrzut& ciemny, const Zrzut& jasny, double skala, int mx, int my) {
    static const Ciemnosc ciemnosc;
    const double lewo = mx / skala - 820.;
    const double gora = my / skala - 580.;
    // Which image pixel each column of the window takes, worked out once.
    std::vector<int> kolumny(static_cast<size_t>(ciemny.szerokosc()));
    for (int x = 0; x < ciemny.szerokosc(); ++x) {
        kolumny[static_cast<size_t>(x)] = static_cast<int>(std::floor((x + 0.5) / skala - lewo));
    }
    const std::uint8_t* c = ciemny.rgb().data();
    const std::uint8_t* j = jasny.rgb().data();
    int zle = 0;
    for (int y = 0; y < ciemny.wysokosc(); ++y) {
        const int ty = static_cast<int>(std::floor((y + 0.5) / skala - gora));
        for (int x = 0; x < ciemny.szerokosc(); ++x, c += 3, j += 3) {
            const std::pair<int, int> alfa = ciemnosc.zakres(kolumny[static_cast<size_t>(x)], ty);
            for (int k = 0; k < 3; ++k) {
                if (c[k] < j[k] * (255 - alfa.second) / 255. - 1.5 ||
                    c[k] > j[k] * (255 - alfa.first) / 255. + 1.5) {
                    ++zle;
                    break;
                }
            }
        }
    }
    return zle;
}

}  // namespace okno
