// PNG writer shared by the build-time image generators: our rows, filters and chunks around
// zlib. SFML's own writer packs the darkness's long flat runs about six times worse than zlib at
// its strongest level, which this uses.
#include "png.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace png {
namespace {

void dopisz_32(std::vector<std::uint8_t>& do_czego, std::uint32_t wartosc) {
    for (int przesuniecie = 24; przesuniecie >= 0; przesuniecie -= 8) {
        do_czego.push_back(static_cast<std::uint8_t>(wartosc >> przesuniecie));
    }
}

void dopisz_fragment(std::vector<std::uint8_t>& png, const char* typ,
                     const std::vector<std::uint8_t>& tresc) {
    dopisz_32(png, static_cast<std::uint32_t>(tresc.size()));
    const std::size_t poczatek = png.size();
    png.insert(png.end(), typ, typ + 4);
    png.insert(png.end(), tresc.begin(), tresc.end());
    const uLong crc =
        ::crc32(::crc32(0L, Z_NULL, 0), &png[poczatek], static_cast<uInt>(png.size() - poczatek));
    dopisz_32(png, static_cast<std::uint32_t>(crc));
}

// PNG scanlines, each led by its filter byte. Every row uses the "up" filter: computed images
// change little from row to row, so most rows filter to zeros.
std::vector<std::uint8_t> wiersze(std::uint32_t szerokosc, std::uint32_t wysokosc,
                                  const std::vector<std::uint8_t>& piksele) {
    const std::size_t dlugosc_wiersza = 4 * std::size_t{szerokosc};
    std::vector<std::uint8_t> wynik;
    wynik.reserve((1 + dlugosc_wiersza) * wysokosc);
    for (std::size_t y = 0; y < wysokosc; ++y) {
        const std::uint8_t* wiersz = &piksele[y * dlugosc_wiersza];
        wynik.push_back(2);
        for (std::size_t i = 0; i < dlugosc_wiersza; ++i) {
            const std::uint8_t nad = y > 0 ? wiersz[i - dlugosc_wiersza] : 0;
            wynik.push_back(static_cast<std::uint8_t>(wiersz[i] - nad));
        }
    }
    return wynik;
}

// A whole zlib stream, as IDAT holds it, packed as hard as zlib can: the images are built once
// and embedded in every copy of the game.
std::vector<std::uint8_t> skompresuj(const std::vector<std::uint8_t>& dane) {
    z_stream strumien{};
    if (deflateInit2(&strumien, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("png: zlib could not start");
    }
    std::vector<std::uint8_t> wynik(deflateBound(&strumien, static_cast<uLong>(dane.size())));
    strumien.next_in = const_cast<Bytef*>(dane.data());
    strumien.avail_in = static_cast<uInt>(dane.size());
    strumien.next_out = wynik.data();
    strumien.avail_out = static_cast<uInt>(wynik.size());
    const int kod = deflate(&strumien, Z_FINISH);
    wynik.resize(strumien.total_out);
    deflateEnd(&strumien);
    if (kod != Z_STREAM_END) {
        throw std::runtime_error("png: zlib could not pack the image");
    }
    return wynik;
}

}  // namespace

std::vector<std::uint8_t> zakoduj_rgba(std::uint32_t szerokosc, std::uint32_t wysokosc,
                                       const std::vector<std::uint8_t>& piksele) {
    if (szerokosc == 0 || wysokosc == 0 ||
        piksele.size() != std::size_t{4} * szerokosc * wysokosc) {
        throw std::invalid_argument("png::zakoduj_rgba: the pixels do not match the size");
    }
    const std::vector<std::uint8_t> dane = wiersze(szerokosc, wysokosc, piksele);
    std::vector<std::uint8_t> naglowek;
    dopisz_32(naglowek, szerokosc);
    dopisz_32(naglowek, wysokosc);
    // 8 bits per channel, RGBA, deflate, adaptive filtering, no interlace.
    naglowek.insert(naglowek.end(), {8, 6, 0, 0, 0});

    const std::vector<std::uint8_t> strumien = skompresuj(dane);

    std::vector<std::uint8_t> wynik = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    dopisz_fragment(wynik, "IHDR", naglowek);
    dopisz_fragment(wynik, "IDAT", strumien);
    dopisz_fragment(wynik, "IEND", {});
    return wynik;
}

bool zapisz(const std::string& sciezka, const std::vector<std::uint8_t>& dane) {
    std::ofstream wyjscie(sciezka, std::ios::binary);
    wyjscie.write(reinterpret_cast<const char*>(dane.data()),
                  static_cast<std::streamsize>(dane.size()));
    return static_cast<bool>(wyjscie.flush());
}

}  // namespace png
