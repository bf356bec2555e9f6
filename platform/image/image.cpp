#include "platform/image/image.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <memory>
#include <utility>

#include <jpeglib.h>
#include <png.h>

namespace rt {
namespace {

bool SizeAcceptable(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// ---------------------------------------------------------------------------
// JPEG
//
// libjpeg reports fatal errors through error_exit, which by default prints
// and calls exit(). Ours jumps back to the decoder instead. Warnings (corrupt
// or missing data the library would paper over) jump back too, so a damaged
// file is refused rather than shown half grey.

struct JpegErrorManager {
    jpeg_error_mgr base; // first member: libjpeg sees a jpeg_error_mgr*
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0) JpegErrorExit(info); // a warning: the data is damaged
    // Trace messages (level >= 0) are dropped.
}

void JpegOutputMessage(j_common_ptr) {}

// Everything the decoder touches after setjmp lives here, on the heap: a
// longjmp neither leaves it indeterminate nor skips a destructor.
struct JpegDecoding {
    jpeg_decompress_struct info{}; // zeroed: destroying it before creation is harmless
    JpegErrorManager errors{};
    std::vector<unsigned char> row;
    Image image;
};

// Returns false when libjpeg reported an error or a warning. Holds no local
// object with a destructor, since libjpeg's errors jump back into it.
bool RunJpegDecoding(JpegDecoding& work, std::span<const std::uint8_t> bytes)
{
    work.info.err = jpeg_std_error(&work.errors.base);
    work.errors.base.error_exit = JpegErrorExit;
    work.errors.base.emit_message = JpegEmitMessage;
    work.errors.base.output_message = JpegOutputMessage;
    if (setjmp(work.errors.jump) != 0) return false;

    jpeg_create_decompress(&work.info);
    jpeg_mem_src(&work.info, const_cast<unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&work.info, TRUE);

    const J_COLOR_SPACE source = work.info.jpeg_color_space;
    if (source == JCS_CMYK || source == JCS_YCCK) return false;
    work.info.out_color_space = source == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;

    if (!SizeAcceptable(work.info.image_width, work.info.image_height)) return false;

    jpeg_start_decompress(&work.info);
    const auto width = static_cast<std::size_t>(work.info.output_width);
    const auto height = static_cast<std::size_t>(work.info.output_height);
    const auto components = static_cast<std::size_t>(work.info.output_components);
    if (components != 1 && components != 3) return false;

    work.image.width = static_cast<int>(width);
    work.image.height = static_cast<int>(height);
    work.image.rgba.assign(width * height * 4, 255);

    work.row.resize(width * components);
    while (work.info.output_scanline < work.info.output_height) {
        const std::size_t y = work.info.output_scanline;
        JSAMPROW rows[1] = {work.row.data()};
        if (jpeg_read_scanlines(&work.info, rows, 1) != 1) return false;
        std::uint8_t* out = work.image.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned char* in = work.row.data() + x * components;
            out[x * 4 + 0] = in[0];
            out[x * 4 + 1] = components == 3 ? in[1] : in[0];
            out[x * 4 + 2] = components == 3 ? in[2] : in[0];
        }
    }
    jpeg_finish_decompress(&work.info);
    return true;
}

} // namespace

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return std::nullopt;

    auto work = std::make_unique<JpegDecoding>();
    const bool decoded = RunJpegDecoding(*work, bytes);
    jpeg_destroy_decompress(&work->info);
    if (!decoded) return std::nullopt;
    return std::move(work->image);
}

// ---------------------------------------------------------------------------
// PNG: libpng's simplified API catches its own errors and reports failure
// through its return values and image.message; it never prints or exits.

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return std::nullopt;

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        png_image_free(&png);
        return std::nullopt;
    }
    if (!SizeAcceptable(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;

    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes)
{
    constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
    constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return DecodePng(bytes);
    }
    if (bytes.size() >= kJpegSignature.size() &&
        std::equal(kJpegSignature.begin(), kJpegSignature.end(), bytes.begin())) {
        return DecodeJpeg(bytes);
    }
    return std::nullopt;
}

} // namespace rt
