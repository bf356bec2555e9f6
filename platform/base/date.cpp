#include "date.h"

#include <chrono>
#include <ctime>

namespace rt {

namespace {

using namespace std::chrono;

// Day number 1 is 1801-01-01.
const sys_days kEpoch = sys_days(year_month_day(year(1800), month(12), day(31)));

DayNumber to_number(sys_days d) { return static_cast<DayNumber>((d - kEpoch).count()); }
year_month_day to_ymd(DayNumber n) { return year_month_day(kEpoch + days(n)); }

} // namespace

DayNumber DateFromParts(int month_number, int day_number, int year_number)
{
    // Normalise the month first (13 is January of the next year), then let
    // the day roll over from the first of that month.
    int months = (month_number - 1);
    int y = year_number + (months >= 0 ? months / 12 : -((11 - months) / 12));
    int m = months - (y - year_number) * 12 + 1;
    sys_days first = sys_days(year_month_day(year(y), month(static_cast<unsigned>(m)), day(1)));
    return to_number(first + days(day_number - 1));
}

int YearOfDate(DayNumber date) { return static_cast<int>(to_ymd(date).year()); }
int MonthOfDate(DayNumber date) { return static_cast<int>(static_cast<unsigned>(to_ymd(date).month())); }
int DayOfDate(DayNumber date) { return static_cast<int>(static_cast<unsigned>(to_ymd(date).day())); }

DayNumber CurrentDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateFromParts(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

} // namespace rt
