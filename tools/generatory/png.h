// A small PNG writer for the build-time image generators (ciemnosc, ikona): RGBA
// images, each row "up"-filtered, packed with zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// A complete PNG file for an 8-bit RGBA image. `piksele` holds the rows top to bottom, four
// bytes per pixel, with no padding, so it must be exactly 4 * szerokosc * wysokosc bytes long.
std::vector<std::uint8_t> zakoduj_rgba(std::uint32_t szerokosc, std::uint32_t wysokosc,
                                       const std::vector<std::uint8_t>& piksele);

// Writes the bytes to the file; false when the file cannot be written.
bool zapisz(const std::string& sciezka, const std::vector<std::uint8_t>& dane);

}  // namespace png
