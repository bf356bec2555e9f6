// The program's embedded resources: every one is found by the name the
// windows use and decodes to a sensibly sized image.

#include "platform/image/image.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// One resource the windows need: the name they look it up by, bounds on its shorter and longer
// side, and whether every pixel must be opaque.
struct ResourceCase {
    const char* name;
    int min_side; // smallest acceptable width and height
    int max_side;
    bool opaque; // every pixel has alpha 255 (the JPEG banner)
};

// Names use the backslash separator as the windows ask for them. The list's length is also checked
// against ResourceNames, so a new resource needs a row here.
constexpr ResourceCase kResources[] = {
    {"Graphics\\calculator_1.ico", 16, 64, false},
    {"Graphics\\help3.ico", 16, 64, false},
    {"Graphics\\Clear.ico", 16, 64, false},
    {"Graphics\\Exit2.ico", 16, 64, false},
    {"Graphics\\Print6.ico", 16, 64, false},
    {"WAOK.ICO", 16, 64, false},
    {"WACANCEL.ICO", 16, 64, false},
    {"Graphics\\logo.png", 64, 256, false},
    {"Graphics\\banner.jpg", 20, 420, true},
};

TEST(Resources, EveryWindowResourceDecodes)
{
    for (const ResourceCase& c : kResources) {
        SCOPED_TRACE(c.name);
        std::optional<std::span<const std::uint8_t>> bytes = rt::FindResource(c.name);
        ASSERT_TRUE(bytes.has_value());
        std::optional<rt::Image> image = rt::DecodeImage(*bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_GE(std::min(image->width, image->height), c.min_side);
        EXPECT_LE(std::max(image->width, image->height), c.max_side);
        // The buffer must hold exactly four bytes per pixel. The pixel scan below relies on this
        // to stay inside it.
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));

        // Not blank: some pixel is visible, and the visible pixels are not all
        // of one colour.
        bool visible = false;
        bool varied = false;
        bool all_opaque = true;
        std::size_t first_visible = 0;
        // Opacity is checked before transparent pixels are skipped, so they still count against
        // all_opaque. The first visible pixel is the reference colour, and any later visible pixel
        // whose red, green or blue differs from it sets varied.
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            if (image->rgba[i + 3] != 255) all_opaque = false;
            if (image->rgba[i + 3] == 0) continue;
            if (!visible) {
                visible = true;
                first_visible = i;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                if (image->rgba[i + k] != image->rgba[first_visible + k]) varied = true;
            }
        }
        EXPECT_TRUE(visible);
        EXPECT_TRUE(varied);
        if (c.opaque) {
            EXPECT_TRUE(all_opaque);
        } else {
            EXPECT_FALSE(all_opaque) << "icons have a transparent background";
        }
    }
}

// The banner must decode as a JPEG. Every other listed name, the .ico files included, must decode
// as a PNG.
TEST(Resources, BannerIsAJpegAndIconsArePngs)
{
    std::optional<std::span<const std::uint8_t>> banner = rt::FindResource("Graphics\\banner.jpg");
    ASSERT_TRUE(banner.has_value());
    EXPECT_TRUE(rt::DecodeJpeg(*banner).has_value());
    for (std::string_view name : rt::ResourceNames()) {
        if (name == "Graphics\\banner.jpg") continue;
        std::optional<std::span<const std::uint8_t>> bytes = rt::FindResource(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        EXPECT_TRUE(rt::DecodePng(*bytes).has_value()) << name;
    }
}

// The counts are equal and each distinct expected name is present, so the listed names contain
// nothing else.
TEST(Resources, ListedNamesAreExactlyTheWindowResources)
{
    std::vector<std::string_view> names = rt::ResourceNames();
    ASSERT_EQ(names.size(), std::size(kResources));
    for (const ResourceCase& c : kResources) {
        EXPECT_NE(std::find(names.begin(), names.end(), std::string_view(c.name)), names.end()) << c.name;
    }
}

TEST(Resources, LookupIgnoresCaseAndSeparatorButNothingElse)
{
    std::optional<std::span<const std::uint8_t>> exact = rt::FindResource("Graphics\\Clear.ico");
    ASSERT_TRUE(exact.has_value());
    for (const char* alias : {"graphics\\clear.ico", "GRAPHICS\\CLEAR.ICO", "Graphics/Clear.ico", "waok.ico"}) {
        EXPECT_TRUE(rt::FindResource(alias).has_value()) << alias;
    }
    EXPECT_EQ(rt::FindResource("graphics/clear.ico")->data(), exact->data());
    // A bare file name, a cut or padded name, a doubled separator and the empty string all fail,
    // so the lookup does no prefix, suffix or whitespace matching.
    for (const char* missing : {"", "Clear.ico", "Graphics\\Clear.ic", "Graphics\\Clear.ico ", "Graphics\\\\Clear.ico",
                                "Graphics\\Missing.ico"}) {
        EXPECT_FALSE(rt::FindResource(missing).has_value()) << '"' << missing << '"';
    }
}

} // namespace
