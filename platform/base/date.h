#pragma once
// The runtime's calendar: a date is a day number (day 1 is 1 January 1801;
// 0 means no date). Months and days outside their range roll over, so
// DateFromParts(3, 1, y) - 1 is the last day of February of y.

#include <cstdint>

namespace rt {

using DayNumber = std::int32_t;

DayNumber DateFromParts(int month, int day, int year);
int YearOfDate(DayNumber date);
int MonthOfDate(DayNumber date);
int DayOfDate(DayNumber date);
// Today's date on the local clock.
DayNumber CurrentDate();

} // namespace rt
