#include "common/globals.h"

namespace quorva {

rt::FixedString<255> G_HEADER1;
rt::FixedString<255> G_HEADER2;
rt::FixedString<4> G_TAXYEAR;
std::int16_t G_REPORTYEAR = 0;

} // namespace quorva
