/*
 * Holds the process globals and turns G_TAXYEAR's text into a year that can never wrap.
 */
#include "common/globals.h"

namespace quorva {

rt::FixedString<255> G_HEADER1;
rt::FixedString<255> G_HEADER2;
rt::FixedString<4> G_TAXYEAR;
std::int16_t G_REPORTYEAR = 0;

std::int16_t TaxYearOfText(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    constexpr long kBeyond = 32769; // above the largest magnitude of a year: stop counting there
    long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping here keeps magnitude small however long the run of digits is: "99999" stops at
        // 99999 and gives 0.
        if (magnitude >= kBeyond) return 0;
    }
    const long year = negative ? -magnitude : magnitude;
    // Only the negative end reaches 32768: "-32768" gives -32768, while "32768" gives 0.
    if (year < INT16_MIN || year > INT16_MAX) return 0;
    return static_cast<std::int16_t>(year);
}

} // namespace quorva
