// The leap-year test on the runtime calendar.

#include <gtest/gtest.h>

#include "engine/leap_year.h"
#include "platform/base/date.h"

namespace {

using quorva::LeapYearHelper;

// Checks each year twice: on the day before March 1 (February 29 in a leap year, February 28
// otherwise) and on December 31. The rows cover century years, which are leap only when divisible
// by 400.
TEST(LeapYear, GregorianRuleThroughTheLastDayOfFebruary)
{
    const LeapYearHelper leap;
    struct Row {
        int year;
        int leap;
    };
    for (const Row row : {Row{2024, 1}, Row{2023, 0}, Row{2022, 0}, Row{2000, 1}, Row{1900, 0}, Row{2100, 0},
                          Row{2400, 1}, Row{1804, 1}}) {
        EXPECT_EQ(leap.IsLeapYear(rt::DateFromParts(3, 1, row.year) - 1), row.leap) << row.year;
        EXPECT_EQ(leap.IsLeapYear(rt::DateFromParts(12, 31, row.year)), row.leap) << row.year;
    }
}

// A date of 0 stands for today: DateOrToday puts the current date in its place and leaves a
// nonzero date alone, and IsLeapYear(0) answers for the current year.
TEST(LeapYear, ZeroMeansToday)
{
    const LeapYearHelper leap;
    rt::DayNumber date = 0;
    leap.DateOrToday(date);
    EXPECT_EQ(date, rt::CurrentDate());
    rt::DayNumber kept = 12345;
    leap.DateOrToday(kept);
    EXPECT_EQ(kept, 12345);

    const int year = rt::YearOfDate(rt::CurrentDate());
    const int expected = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
    EXPECT_EQ(leap.IsLeapYear(0), expected);
}

} // namespace
