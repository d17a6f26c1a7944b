// Build-time generator for the desktop icon: three of the game's balls on one of its cells, in
// the game's own colours. The picture is described in a 64-unit square and rendered at any size,
// so every size of the icon shows the same thing.
//   ikona <size in pixels> <output .png>
//   ikona ico <output .ico> <size in pixels>...   (the Windows icon: every size in one file)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ico.h"
#include "png.h"

namespace {

struct Kolor {
    double r, g, b;
};

constexpr Kolor szary_pola{100, 100, 100};
constexpr Kolor obwodka_pola{200, 200, 200};
constexpr Kolor czarny{0, 0, 0};

// A transparent margin, then the cell with its light rim. The game draws a 2-px rim on a 50-px
// cell; 2.5 units here keep that proportion.
constexpr double brzeg_pola = 2.0;
constexpr double grubosc_obwodki_pola = 2.5;

struct Kulka {
    double x, y;
    Kolor kolor;
};

// Three balls in a triangle, each with the game's black rim. Their centres are 27 units apart,
// leaving a 2-unit gap of cell between neighbours.
constexpr double promien_kulki = 12.5;
constexpr double grubosc_obwodki_kulki = 2.0;
constexpr std::array<Kulka, 3> kulki = {{
    {18.5, 20.3, {255, 0, 0}},
    {45.5, 20.3, {255, 255, 0}},
    {32.0, 43.7, {0, 0, 255}},
}};

// What lies at a point of the 64-unit square; false where the icon is transparent.
bool kolor_w(double x, double y, Kolor& kolor) {
    const double koniec_pola = 64.0 - brzeg_pola;
    if (x < brzeg_pola || y < brzeg_pola || x >= koniec_pola || y >= koniec_pola) {
        return false;
    }
    for (const Kulka& k : kulki) {
        // Most samples lie clearly off a ball or clearly inside its rim, which the square of the
        // distance tells with a margin far wider than its rounding; std::hypot, slow but what
        // draws the edges, is asked only near them, so the icon comes out as it always has.
        const double dx = x - k.x;
        const double dy = y - k.y;
        const double kwadrat = dx * dx + dy * dy;
        constexpr double zapas = 1e-6;
        constexpr double zewnatrz = promien_kulki * promien_kulki * (1 + zapas);
        constexpr double wnetrze = (promien_kulki - grubosc_obwodki_kulki) *
                                   (promien_kulki - grubosc_obwodki_kulki) * (1 - zapas);
        if (kwadrat >= zewnatrz) {
            continue;
        }
        if (kwadrat < wnetrze) {
            kolor = k.kolor;
            return true;
        }
        const double odleglosc = std::hypot(dx, dy);
        if (odleglosc < promien_kulki) {
            kolor = odleglosc < promien_kulki - grubosc_obwodki_kulki ? k.kolor : czarny;
            return true;
        }
    }
    const double do_krawedzi =
        std::min({x - brzeg_pola, y - brzeg_pola, koniec_pola - x, koniec_pola - y});
    kolor = do_krawedzi < grubosc_obwodki_pola ? obwodka_pola : szary_pola;
    return true;
}

// Each pixel averages a 16 x 16 grid of samples: smooth edges without any curve maths, and
// at 256 px still only 16 M samples.
constexpr int probki = 16;

std::vector<std::uint8_t> rysuj(std::uint32_t rozmiar) {
    std::vector<std::uint8_t> piksele(4 * std::size_t{rozmiar} * rozmiar);
    const double skala = 64.0 / rozmiar;
    for (std::uint32_t py = 0; py < rozmiar; ++py) {
        for (std::uint32_t px = 0; px < rozmiar; ++px) {
            double r = 0, g = 0, b = 0;
            int pokryte = 0;
            for (int sy = 0; sy < probki; ++sy) {
                for (int sx = 0; sx < probki; ++sx) {
                    Kolor k;
                    if (kolor_w((px + (sx + 0.5) / probki) * skala,
                                (py + (sy + 0.5) / probki) * skala, k)) {
                        r += k.r;
                        g += k.g;
                        b += k.b;
                        ++pokryte;
                    }
                }
            }
            std::uint8_t* piksel = &piksele[4 * (std::size_t{py} * rozmiar + px)];
            // PNG alpha is not premultiplied: the colour is the average over the covered samples
            // only, so a half-covered edge pixel keeps the cell's rim colour, not a darker one.
            if (pokryte > 0) {
                piksel[0] = static_cast<std::uint8_t>(std::lround(r / pokryte));
                piksel[1] = static_cast<std::uint8_t>(std::lround(g / pokryte));
                piksel[2] = static_cast<std::uint8_t>(std::lround(b / pokryte));
            }
            piksel[3] = static_cast<std::uint8_t>(std::lround(255.0 * pokryte / (probki * probki)));
        }
    }
    return piksele;
}

// A side in pixels from the command line; 0 when it is not one the drawing is made for.
std::uint32_t bok_z(const char* tekst) {
    char* koniec = nullptr;
    const long rozmiar = std::strtol(tekst, &koniec, 10);
    if (*koniec != '\0' || rozmiar < 16 || rozmiar > 1024) {
        std::fprintf(stderr, "ikona: the size must be a number of pixels from 16 to 1024\n");
        return 0;
    }
    return static_cast<std::uint32_t>(rozmiar);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "ico") {
        std::vector<ico::Obraz> obrazy;
        for (int i = 3; i < argc; ++i) {
            const std::uint32_t bok = bok_z(argv[i]);
            if (bok == 0 || bok > 256) {
                std::fprintf(stderr, "ikona: a Windows icon holds sizes up to 256 pixels\n");
                return 2;
            }
            obrazy.push_back({bok, png::zakoduj_rgba(bok, bok, rysuj(bok))});
        }
        if (!png::zapisz(argv[2], ico::zloz(obrazy))) {
            std::fprintf(stderr, "ikona: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: ikona <size> <output.png> | ikona ico <output.ico> <size>...\n");
        return 2;
    }
    const std::uint32_t bok = bok_z(argv[1]);
    if (bok == 0) {
        return 2;
    }
    if (!png::zapisz(argv[2], png::zakoduj_rgba(bok, bok, rysuj(bok)))) {
        std::fprintf(stderr, "ikona: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
