#pragma once
// The calculation routine: turns the calculator's inputs into the figures of
// its three tax-year columns (taxable income, allowable deductions, UIF,
// PAYE, medical tax credit, nett cash income and nett salary), all for the
// entered periods. It reads the inputs, writes every result column and
// working value, and touches no window: the caller (the calculator window)
// redisplays its controls after the call.
//
// It reads G_TAXYEAR (the newest year, for the leap-year test of daily
// periods) and the column years in L_TAXYEARS, both set up by the calculator.
//
// Choices:
//   - A period type other than "D", "W", "M" and "A" (a blank before the
//     calculator's set-up) is taken as "M", the calculator's default.
//   - L_PERIODCALC ("Times") is 1 or more; the calculator's spin keeps it so.
//   - Every amount is worked out in money amounts of 18 digits (and decimal
//     work values for the UIF quotients), with the same roundings at the
//     same steps as the 11-digit amounts, so a sum that does not fit 11
//     digits (a taxable income of several very large amounts, a daily
//     amount over 366 days) never wraps or loses digits on its way to a
//     result that does fit. A result column that cannot hold its value is
//     left in the money overflow state (overflow() true), for the window to
//     show instead of a number; so are the working values that do not fit.
//     An input amount in the overflow state makes the results it feeds
//     overflow too.

#include <cstdint>

#include "common/calculator_variables.h"
#include "engine/leap_year.h"

namespace quorva {

// Returns 0 always. The caller redisplays the window.
std::uint8_t RECALCULATE(IncomeCalcVariables& v, const LeapYearHelper& leap);

// Periods per year of a period-type letter: 365 "D", 52 "W", 12 "M", 1 "A";
// any other letter counts as "M".
std::int16_t PeriodsPerYear(char periodType);

} // namespace quorva
