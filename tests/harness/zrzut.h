#pragma once
// What the window shows, as RGB pixels.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace okno {

struct Kolor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Kolor a, Kolor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend bool operator!=(Kolor a, Kolor b) { return !(a == b); }
};
std::ostream& operator<<(std::ostream& wyjscie, Kolor kolor);
// The largest difference in any one channel.
int roznica(Kolor a, Kolor b);

struct Prostokat {
    int x = 0;
    int y = 0;
    int szerokosc = 0;
    int wysokosc = 0;
};

class Zrzut {
public:
    Zrzut() = default;
    Zrzut(int szerokosc, int wysokosc);

    int szerokosc() const { return szerokosc_; }
    int wysokosc() const { return wysokosc_; }
    Kolor operator()(int x, int y) const;
    void ustaw(int x, int y, Kolor kolor);
    // Left to right, top to bottom, three bytes a pixel.
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }
    // The same bytes, for filling a whole picture at once.
    std::uint8_t* rgb_do_zapisu() { return rgb_.data(); }

    friend bool operator==(const Zrzut& a, const Zrzut& b) {
        return a.szerokosc_ == b.szerokosc_ && a.wysokosc_ == b.wysokosc_ && a.rgb_ == b.rgb_;
    }
    friend bool operator!=(const Zrzut& a, const Zrzut& b) { return !(a == b); }

    // For a failure message: how many pixels differ and where the first one is.
    std::string opis_roznic(const Zrzut& inny) const;
    // For a person to look at after a failure.
    bool zapisz_png(const std::filesystem::path& plik) const;

private:
    int szerokosc_ = 0;
    int wysokosc_ = 0;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace okno
