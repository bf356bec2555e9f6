/*
 * Measures report text with fixed Arial advance tables instead of a font engine. TextWidthMil
 * decodes UTF-8 one code point at a time, sums advances in font units and converts to mil once.
 * LineHeightMil and PictureWidthMil use the same unit conversion. Bold picks the bold tables,
 * while the point size only scales the result. No state is kept between calls, so the results
 * depend only on the font and the text.
 */
#include "platform/report_engine/font_metrics.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/picture/picture.h"

namespace rt::report {
namespace {

// Ascent plus descent is 2288 units, the height of one line.
constexpr int kUnitsPerEm = 2048;
constexpr int kAscent = 1854;
constexpr int kDescent = 434;
constexpr int kDigitAdvance = 1139;

// Advance widths in font units (2048 per em), for code points 32..126 and
// 160..255; anything else is measured as a digit.
constexpr std::array<std::uint16_t, 95> kRegularAscii = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
constexpr std::array<std::uint16_t, 96> kRegularLatin1 = {
    569,  682,  1139, 1139, 1139, 1139, 532,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1100, 569,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024};
constexpr std::array<std::uint16_t, 95> kBoldAscii = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196};
constexpr std::array<std::uint16_t, 96> kBoldLatin1 = {
    569,  682,  1139, 1139, 1139, 1139, 573,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1139, 569,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139};

// Looks up the advance of one code point: bold tables when the font is bold, regular ones
// otherwise; size plays no part here.
int Advance(const Font& font, char32_t c)
{
    bool bold = font.bold();
    // Both tables start at their first code point: space (32) is index 0, and 'A' (65) is index
    // 33.
    if (c >= 32 && c <= 126) return (bold ? kBoldAscii : kRegularAscii)[c - 32];
    if (c >= 160 && c <= 255) return (bold ? kBoldLatin1 : kRegularLatin1)[c - 160];
    // Control characters, 127 to 159 and anything above 255 all fall back to the digit advance.
    return kDigitAdvance;
}

// Decodes one UTF-8 character at text[i] and advances i; a byte that does not
// start a valid sequence is taken as the Latin-1 character of that value.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The lead byte sets the sequence length: 0xC2 to 0xDF gives 2 bytes, 0xE0 to 0xEF gives 3 and
    // 0xF0 to 0xF4 gives 4; any other byte is taken alone.
    int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    // The check that i + extra is inside the text keeps a sequence cut off at the end from reading
    // past it; such a lead byte then counts as Latin-1.
    if (extra > 0 && i + extra < text.size()) {
        // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4. "é"
        // (C3 A9) becomes (0x03 << 6) | 0x29 = 0xE9 = 233.
        char32_t c = lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = byte(i + k);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (valid) {
            i += extra + 1;
            return c;
        }
    }
    // On a bad sequence only the lead byte is used up, so the next byte is decoded again as a
    // character of its own.
    ++i;
    return lead;
}

// Font units at `size` points to mil: units / 2048 em * size / 72 inch.
double UnitsToMil(double units, int size)
{
    return units * size * kMilPerInch / (72.0 * kUnitsPerEm);
}

int RoundToMil(double mil)
{
    // lround rounds halves away from zero, so 77.5 mil becomes 78.
    return static_cast<int>(std::lround(mil));
}

double AverageCharAdvance(const Font& font)
{
    struct Weight {
        char letter;
        int weight;
    };
    // The weights add up to 1000, so the result is a per-mille mean of these advances in font
    // units; the blank carries the largest weight.
    static constexpr Weight kWeights[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
        {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
        {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
        {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};
    double sum = 0;
    int total = 0;
    for (const Weight& w : kWeights) {
        // Advance picks bold or regular tables, so bold text pictures reserve a different width.
        sum += static_cast<double>(Advance(font, static_cast<char32_t>(w.letter))) * w.weight;
        total += w.weight;
    }
    return sum / total;
}

} // namespace

int TextWidthMil(const Font& font, std::string_view text)
{
    long units = 0;
    // Summing in font units and converting once rounds only a single time, so long texts gather no
    // per-character rounding error.
    for (std::size_t i = 0; i < text.size();) units += Advance(font, NextCodePoint(text, i));
    return RoundToMil(UnitsToMil(static_cast<double>(units), font.size));
}

int LineHeightMil(const Font& font)
{
    return RoundToMil(UnitsToMil(kAscent + kDescent, font.size));
}

int PictureWidthMil(const Picture& picture, const Font& font)
{
    // Numeric pictures use the digit advance whether or not the font is bold, because every
    // position is assumed to hold a digit.
    double per_position = picture.is_number() ? kDigitAdvance : AverageCharAdvance(font);
    return RoundToMil(UnitsToMil(per_position * picture.width(), font.size));
}

} // namespace rt::report
