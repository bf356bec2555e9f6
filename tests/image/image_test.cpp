// Image decoding: the tests encode their own small images with libjpeg and
// libpng, decode them, and feed damaged copies that must be refused without
// a crash, a message or an exit.

#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

// Every request for memory through operator new (the decoders' pixel
// buffers among them) is watched: the largest since the last reset is kept,
// and one above 256 MiB is refused rather than granted, so a fault costs a
// failed test and not a gigabyte.
std::atomic<std::size_t> largest_request{0};

void* operator new(std::size_t size)
{
    std::size_t seen = largest_request.load();
    while (size > seen && !largest_request.compare_exchange_weak(seen, size)) {
    }
    if (size > (std::size_t{256} << 20)) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// GCC takes the free() of memory from the operator new above for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<std::uint8_t>;

// A width x height test pattern: four quadrants red, green, blue, white,
// each with its own alpha (255, 200, 100, 0).
Bytes Quadrants(int width, int height)
{
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            if (!right && !bottom) rgba.insert(rgba.end(), {255, 0, 0, 255});
            if (right && !bottom) rgba.insert(rgba.end(), {0, 255, 0, 200});
            if (!right && bottom) rgba.insert(rgba.end(), {0, 0, 255, 100});
            if (right && bottom) rgba.insert(rgba.end(), {255, 255, 255, 0});
        }
    }
    return rgba;
}

Bytes EncodePng(int width, int height, std::uint32_t format, const Bytes& pixels)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(png, size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr))
        << png.message;
    out.resize(size);
    return out;
}

// `components` is 3 (RGB) or 1 (greyscale); pixels hold that many bytes each.
Bytes EncodeJpeg(int width, int height, int components, const Bytes& pixels, bool progressive = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) +
                       static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes RgbOf(const Bytes& rgba)
{
    Bytes rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// The pixel at (x, y) as "r,g,b,a" for readable failures.
std::string PixelAt(const rt::Image& image, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) * 4;
    return std::to_string(image.rgba[i]) + "," + std::to_string(image.rgba[i + 1]) + "," +
           std::to_string(image.rgba[i + 2]) + "," + std::to_string(image.rgba[i + 3]);
}

void ExpectNear(const rt::Image& image, int x, int y, int r, int g, int b)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) * 4;
    const int tolerance = 12; // JPEG is lossy; flat areas at quality 95 stay close
    EXPECT_NEAR(image.rgba[i], r, tolerance) << "at " << x << "," << y << ": " << PixelAt(image, x, y);
    EXPECT_NEAR(image.rgba[i + 1], g, tolerance) << "at " << x << "," << y << ": " << PixelAt(image, x, y);
    EXPECT_NEAR(image.rgba[i + 2], b, tolerance) << "at " << x << "," << y << ": " << PixelAt(image, x, y);
    EXPECT_EQ(image.rgba[i + 3], 255) << "JPEG pixels are opaque";
}

// ---------------------------------------------------------------------------

TEST(DecodePng, RgbaKeepsEveryPixelAndItsAlpha)
{
    const Bytes pixels = Quadrants(6, 4);
    const Bytes file = EncodePng(6, 4, PNG_FORMAT_RGBA, pixels);
    std::optional<rt::Image> image = rt::DecodePng(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->rgba, pixels);
}

TEST(DecodePng, OtherPixelFormatsBecomeRgba)
{
    // Grey with alpha: one dark half-transparent and one light opaque pixel.
    std::optional<rt::Image> grey_alpha = rt::DecodePng(EncodePng(2, 1, PNG_FORMAT_GA, {40, 128, 220, 255}));
    ASSERT_TRUE(grey_alpha.has_value());
    EXPECT_EQ(grey_alpha->rgba, (Bytes{40, 40, 40, 128, 220, 220, 220, 255}));

    std::optional<rt::Image> grey = rt::DecodePng(EncodePng(2, 1, PNG_FORMAT_GRAY, {0, 255}));
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->rgba, (Bytes{0, 0, 0, 255, 255, 255, 255, 255}));

    std::optional<rt::Image> rgb = rt::DecodePng(EncodePng(2, 1, PNG_FORMAT_RGB, {10, 20, 30, 200, 150, 100}));
    ASSERT_TRUE(rgb.has_value());
    EXPECT_EQ(rgb->rgba, (Bytes{10, 20, 30, 255, 200, 150, 100, 255}));
}

TEST(DecodeJpeg, ColourImageComesBackCloseAndOpaque)
{
    const Bytes file = EncodeJpeg(32, 16, 3, RgbOf(Quadrants(32, 16)));
    std::optional<rt::Image> image = rt::DecodeJpeg(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 16);
    ASSERT_EQ(image->rgba.size(), 32u * 16u * 4u);
    // Sample the middle of each quadrant, away from the colour edges.
    ExpectNear(*image, 4, 3, 255, 0, 0);
    ExpectNear(*image, 27, 3, 0, 255, 0);
    ExpectNear(*image, 4, 12, 0, 0, 255);
    ExpectNear(*image, 27, 12, 255, 255, 255);
}

TEST(DecodeJpeg, GreyscaleAndProgressiveImagesDecode)
{
    Bytes grey(16 * 8, 0);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = (i % 16) < 8 ? 30 : 220;
    std::optional<rt::Image> image = rt::DecodeJpeg(EncodeJpeg(16, 8, 1, grey));
    ASSERT_TRUE(image.has_value());
    ExpectNear(*image, 2, 4, 30, 30, 30);
    ExpectNear(*image, 13, 4, 220, 220, 220);

    std::optional<rt::Image> progressive =
        rt::DecodeJpeg(EncodeJpeg(32, 16, 3, RgbOf(Quadrants(32, 16)), /*progressive=*/true));
    ASSERT_TRUE(progressive.has_value());
    ExpectNear(*progressive, 4, 3, 255, 0, 0);
    ExpectNear(*progressive, 27, 12, 255, 255, 255);
}

TEST(DecodeImage, PicksTheDecoderBySignature)
{
    const Bytes png = EncodePng(6, 4, PNG_FORMAT_RGBA, Quadrants(6, 4));
    const Bytes jpeg = EncodeJpeg(8, 8, 3, RgbOf(Quadrants(8, 8)));

    std::optional<rt::Image> from_png = rt::DecodeImage(png);
    ASSERT_TRUE(from_png.has_value());
    EXPECT_EQ(from_png->width, 6);
    std::optional<rt::Image> from_jpeg = rt::DecodeImage(jpeg);
    ASSERT_TRUE(from_jpeg.has_value());
    EXPECT_EQ(from_jpeg->width, 8);

    EXPECT_FALSE(rt::DecodeJpeg(png).has_value()) << "a PNG is no JPEG";
    EXPECT_FALSE(rt::DecodePng(jpeg).has_value()) << "a JPEG is no PNG";
    const Bytes bitmap = {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(rt::DecodeImage(bitmap).has_value()) << "unknown formats are refused";
}

// Every cut of a valid file, and junk behind a valid signature, is refused.
TEST(DamagedImages, AreRefusedCleanly)
{
    const Bytes png = EncodePng(16, 16, PNG_FORMAT_RGBA, Quadrants(16, 16));
    const Bytes jpeg = EncodeJpeg(16, 16, 3, RgbOf(Quadrants(16, 16)));

    // The last 12 bytes are the end marker chunk; libpng stops reading after
    // the pixel data, so only cuts into the pixel data or before matter.
    const std::size_t end_marker = png.size() - 12;
    for (std::size_t cut = 0; cut < end_marker; ++cut) {
        const Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(rt::DecodePng(truncated).has_value()) << "PNG cut at " << cut << " of " << png.size();
        EXPECT_FALSE(rt::DecodeImage(truncated).has_value()) << "PNG cut at " << cut;
    }
    const Bytes without_end_marker(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(end_marker));
    std::optional<rt::Image> complete_pixels = rt::DecodePng(without_end_marker);
    ASSERT_TRUE(complete_pixels.has_value());
    EXPECT_EQ(complete_pixels->rgba, Quadrants(16, 16)) << "checksummed pixel data is whole";
    for (std::size_t cut = 0; cut < jpeg.size(); ++cut) {
        const Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(rt::DecodeJpeg(truncated).has_value()) << "JPEG cut at " << cut << " of " << jpeg.size();
        EXPECT_FALSE(rt::DecodeImage(truncated).has_value()) << "JPEG cut at " << cut;
    }

    Bytes junk(512);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>((i * 97 + 13) % 251);
    EXPECT_FALSE(rt::DecodeJpeg(junk).has_value());
    EXPECT_FALSE(rt::DecodePng(junk).has_value());
    EXPECT_FALSE(rt::DecodeImage(junk).has_value());
    EXPECT_FALSE(rt::DecodeImage({}).has_value());

    Bytes jpeg_signature_then_junk = {0xFF, 0xD8, 0xFF};
    jpeg_signature_then_junk.insert(jpeg_signature_then_junk.end(), junk.begin(), junk.end());
    EXPECT_FALSE(rt::DecodeImage(jpeg_signature_then_junk).has_value());

    Bytes png_signature_then_junk(png.begin(), png.begin() + 8);
    png_signature_then_junk.insert(png_signature_then_junk.end(), junk.begin(), junk.end());
    EXPECT_FALSE(rt::DecodeImage(png_signature_then_junk).has_value());

    // A damaged image-data chunk (its checksum no longer matches).
    Bytes png_bad_data = png;
    png_bad_data[png.size() - 20] ^= 0x5A;
    EXPECT_FALSE(rt::DecodePng(png_bad_data).has_value());
}

// A small valid file whose header is changed to declare width x height.
Bytes PngDeclaring(std::uint32_t width, std::uint32_t height)
{
    Bytes png = EncodePng(1, 1, PNG_FORMAT_RGBA, {1, 2, 3, 4});
    auto put32 = [&png](std::size_t at, std::uint32_t v) {
        png[at] = static_cast<std::uint8_t>(v >> 24);
        png[at + 1] = static_cast<std::uint8_t>(v >> 16);
        png[at + 2] = static_cast<std::uint8_t>(v >> 8);
        png[at + 3] = static_cast<std::uint8_t>(v);
    };
    put32(16, width);  // IHDR width
    put32(20, height); // IHDR height
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)); // "IHDR" + 13 data bytes
    put32(29, crc);
    return png;
}

Bytes JpegDeclaring(std::uint16_t width, std::uint16_t height)
{
    Bytes jpeg = EncodeJpeg(8, 8, 3, RgbOf(Quadrants(8, 8)));
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) { // start of frame: length, precision, height, width
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no start-of-frame marker";
    return jpeg;
}

// A few hundred bytes that declare a huge picture are refused before the
// pixel memory is taken: no request for more than a few megabytes is made.
TEST(DamagedImages, OversizedHeaderIsRefusedBeforeAllocating)
{
    const std::pair<std::string, Bytes> cases[] = {
        {"PNG 100000 x 100000", PngDeclaring(100000, 100000)},
        {"PNG 16384 x 16384", PngDeclaring(16384, 16384)},
        {"PNG 16384 x 4097", PngDeclaring(16384, 4097)},
        {"JPEG 16384 x 16384", JpegDeclaring(16384, 16384)},
        {"JPEG 8192 x 8192", JpegDeclaring(8192, 8192)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name + ", " + std::to_string(file.size()) + " bytes");
        largest_request = 0;
        std::optional<rt::Image> image;
        EXPECT_NO_THROW(image = rt::DecodeImage(file));
        EXPECT_FALSE(image.has_value());
        EXPECT_LT(largest_request.load(), std::size_t{4} << 20);
    }
}

} // namespace
