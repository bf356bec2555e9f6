/*
 * Tests a date's year for a leap year by whether the day before 1 March is the 29th, reading 0 as
 * today.
 */
#include "engine/leap_year.h"

namespace quorva {

std::uint8_t LeapYearHelper::IsLeapYear(rt::DayNumber date) const
{
    DateOrToday(date);
    const int year = rt::YearOfDate(date);
    const rt::DayNumber lastOfFebruary = rt::DateFromParts(3, 1, year) - 1;
    return rt::DayOfDate(lastOfFebruary) == 29 ? 1 : 0;
}

void LeapYearHelper::DateOrToday(rt::DayNumber& date) const
{
    if (date == 0) date = rt::CurrentDate();
}

} // namespace quorva
