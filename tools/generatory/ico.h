// A Windows icon file (.ico) made of PNG images, for the Windows game's icon resource.
#pragma once

#include <cstdint>
#include <vector>

namespace ico {

// One square image of the icon, as a complete PNG file.
struct Obraz {
    std::uint32_t bok;
    std::vector<std::uint8_t> png;
};

// The .ico file holding the images in the order given, each stored as its PNG, which Windows
// reads in icons since Vista. Sides must be 1 to 256 pixels; throws std::invalid_argument
// otherwise or when there are no images.
std::vector<std::uint8_t> zloz(const std::vector<Obraz>& obrazy);

}  // namespace ico
