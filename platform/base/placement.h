#pragma once
// Where a window stands on the screen, as the INI manager stores it under a
// section with the entries "Maximize", "Minimize", "XPos", "YPos", "Width"
// and "Height". Each entry may be missing from a file, so each is optional.

#include <optional>

namespace rt {

struct WindowPlacement {
    std::optional<bool> maximize;
    std::optional<bool> minimize;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> width;
    std::optional<int> height;
};

} // namespace rt
