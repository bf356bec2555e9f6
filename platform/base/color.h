#pragma once
// A colour as red, green and blue, each 0 to 255: the colour of window
// controls (text, fill) and of report items (fill, border, line) alike.

#include <cstdint>

namespace rt {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace rt
