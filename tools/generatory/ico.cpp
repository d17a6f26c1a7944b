// Windows icon files: a directory of images followed by the images, here PNG files stored whole.
#include "ico.h"

#include <stdexcept>

namespace ico {
namespace {

void pisz16(std::vector<std::uint8_t>& dane, std::uint32_t wartosc) {
    dane.push_back(static_cast<std::uint8_t>(wartosc));
    dane.push_back(static_cast<std::uint8_t>(wartosc >> 8));
}

void pisz32(std::vector<std::uint8_t>& dane, std::uint32_t wartosc) {
    pisz16(dane, wartosc & 0xFFFFu);
    pisz16(dane, wartosc >> 16);
}

}  // namespace

std::vector<std::uint8_t> zloz(const std::vector<Obraz>& obrazy) {
    if (obrazy.empty() || obrazy.size() > 0xFFFF) {
        throw std::invalid_argument("an icon holds 1 to 65535 images");
    }
    constexpr std::uint32_t naglowek = 6;
    constexpr std::uint32_t wpis = 16;
    std::vector<std::uint8_t> dane;
    pisz16(dane, 0);  // reserved
    pisz16(dane, 1);  // an icon, not a cursor
    pisz16(dane, static_cast<std::uint32_t>(obrazy.size()));
    std::uint32_t przesuniecie = naglowek + wpis * static_cast<std::uint32_t>(obrazy.size());
    for (const Obraz& obraz : obrazy) {
        if (obraz.bok < 1 || obraz.bok > 256) {
            throw std::invalid_argument("an icon's image is 1 to 256 pixels wide");
        }
        // The directory has one byte per side: 0 stands for 256.
        const auto bok = static_cast<std::uint8_t>(obraz.bok % 256);
        dane.push_back(bok);
        dane.push_back(bok);
        dane.push_back(0);  // not a palette image
        dane.push_back(0);  // reserved
        pisz16(dane, 1);    // colour planes
        pisz16(dane, 32);   // bits per pixel
        pisz32(dane, static_cast<std::uint32_t>(obraz.png.size()));
        pisz32(dane, przesuniecie);
        przesuniecie += static_cast<std::uint32_t>(obraz.png.size());
    }
    for (const Obraz& obraz : obrazy) {
        dane.insert(dane.end(), obraz.png.begin(), obraz.png.end());
    }
    return dane;
}

}  // namespace ico
