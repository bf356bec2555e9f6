#pragma once
// Decoding of the runtime's images (JPEG and PNG) from bytes in memory into
// plain 8-bit RGBA pixels. Nothing here draws, scales or caches; the display
// backend turns an Image into whatever its toolkit paints.
//
// A damaged, truncated or unsupported image is refused with nullopt: the
// decoders never print, abort or exit. A JPEG that the library can only
// decode with a warning (for instance a premature end of data, which it
// would otherwise fill with grey) counts as damaged. A PNG is read up to the
// end of its checksummed pixel data; a missing end marker after it is not
// looked for.
//
// Example: a 2 x 1 image of one opaque red and one half-transparent blue
// pixel is width 2, height 1, rgba {255,0,0,255, 0,0,255,128}.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rt {

struct Image {
    int width = 0;
    int height = 0;
    // Rows from top to bottom, 4 bytes per pixel (red, green, blue, alpha),
    // alpha not premultiplied, no padding: size is width * height * 4.
    std::vector<std::uint8_t> rgba;
};

// Images whose sides exceed kMaxImageSide, or that hold more than
// kMaxImagePixels pixels (64 MiB of RGBA), are refused from their header,
// before any pixel memory is taken: a file of a few hundred bytes cannot ask
// for gigabytes. The program's own images are small icons and a banner.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// A baseline or progressive JPEG (greyscale or colour); alpha is 255.
// CMYK JPEGs are refused.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes);

// Any PNG (palette, grey, colour, with or without alpha, 8 or 16 bits),
// converted to 8-bit sRGB RGBA.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);

// Picks the decoder by the file signature; nullopt for anything that is
// neither a JPEG nor a PNG.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);

} // namespace rt
