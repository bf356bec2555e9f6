#pragma once
// Process globals shared by the calculator and the report: the report's two
// header lines, the newest tax year as text and the year the report prints;
// and the one reader of a tax year written as text.

#include <cstdint>
#include <string_view>

#include "platform/base/fixed_string.h"

namespace quorva {

extern rt::FixedString<255> G_HEADER1;
extern rt::FixedString<255> G_HEADER2;
// The newest tax year shown (kShownTaxYears[0]) as text, "2024" once the
// calculator is set up; blank until then.
extern rt::FixedString<4> G_TAXYEAR;
extern std::int16_t G_REPORTYEAR;

// The tax year written in `text` (G_TAXYEAR's): blanks before it are
// skipped, a sign may lead, digits are read up to the first other character
// (so a fraction is dropped). No digits, or a number beyond the 16 bits of a
// year (-32768 to 32767), give 0: never a wrapped year.
std::int16_t TaxYearOfText(std::string_view text);

} // namespace quorva
