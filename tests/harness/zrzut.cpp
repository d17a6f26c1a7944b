// What the window shows, as RGB pixels: reading them, comparing them, saving them.
#include "zrzut.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "zgodnosc_sfml.h"

namespace okno {

std::ostream& operator<<(std::ostream& wyjscie, Kolor kolor) {
    return wyjscie << "(" << int{kolor.r} << "," << int{kolor.g} << "," << int{kolor.b} << ")";
}

int roznica(Kolor a, Kolor b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Zrzut::Zrzut(int szerokosc, int wysokosc)
    : szerokosc_(szerokosc),
      wysokosc_(wysokosc),
      rgb_(static_cast<size_t>(szerokosc) * static_cast<size_t>(wysokosc) * 3, 0) {}

Kolor Zrzut::operator()(int x, int y) const {
    if (x < 0 || y < 0 || x >= szerokosc_ || y >= wysokosc_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + "," + std::to_string(y) +
                                ") outside the snapshot");
    }
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(szerokosc_) + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

void Zrzut::ustaw(int x, int y, Kolor kolor) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(szerokosc_) + x) * 3;
    rgb_[i] = kolor.r;
    rgb_[i + 1] = kolor.g;
    rgb_[i + 2] = kolor.b;
}

std::string Zrzut::opis_roznic(const Zrzut& inny) const {
    std::ostringstream opis;
    if (szerokosc_ != inny.szerokosc_ || wysokosc_ != inny.wysokosc_) {
        opis << "sizes differ: " << szerokosc_ << "x" << wysokosc_ << " and " << inny.szerokosc_
             << "x" << inny.wysokosc_;
        return opis.str();
    }
    int ile = 0;
    for (int y = 0; y < wysokosc_; ++y) {
        for (int x = 0; x < szerokosc_; ++x) {
            if ((*this)(x, y) != inny(x, y)) {
                if (ile == 0) {
                    opis << "first at (" << x << "," << y << "): " << (*this)(x, y) << " vs "
                         << inny(x, y) << "; ";
                }
                ++ile;
            }
        }
    }
    opis << ile << " pixels differ";
    return opis.str();
}

bool Zrzut::zapisz_png(const std::filesystem::path& plik) const {
    sf::Image obraz;
    przygotuj_obraz(obraz, static_cast<unsigned>(szerokosc_), static_cast<unsigned>(wysokosc_));
    for (int y = 0; y < wysokosc_; ++y) {
        for (int x = 0; x < szerokosc_; ++x) {
            const Kolor k = (*this)(x, y);
            ustaw_piksel(obraz, static_cast<unsigned>(x), static_cast<unsigned>(y),
                         sf::Color(k.r, k.g, k.b));
        }
    }
    return obraz.saveToFile(plik.string());
}

}  // namespace okno
