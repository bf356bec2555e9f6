#pragma once
// Process globals shared by the calculator and the report: the report's two
// header lines, the newest tax year as text and the year the report prints.

#include <cstdint>

#include "platform/base/fixed_string.h"

namespace quorva {

extern rt::FixedString<255> G_HEADER1;
extern rt::FixedString<255> G_HEADER2;
// The newest tax year, "2024" once the calculator is set up; blank until then.
extern rt::FixedString<4> G_TAXYEAR;
extern std::int16_t G_REPORTYEAR;

} // namespace quorva
