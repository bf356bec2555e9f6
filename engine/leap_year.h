#pragma once
// The leap-year test of daily periods, on the runtime's calendar.

#include <cstdint>

#include "platform/base/date.h"

namespace quorva {

class LeapYearHelper {
public:
    // 1 when the year of `date` (a day number, 0 meaning today) is a leap
    // year, else 0: the day before 1 March of that year is the 29th.
    std::uint8_t IsLeapYear(rt::DayNumber date) const;
    // Replaces a date that holds 0 by today's date; any other stays.
    void DateOrToday(rt::DayNumber& date) const;
};

} // namespace quorva
