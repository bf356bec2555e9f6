#pragma once
// Reference decimal operations for the differential test: the product and
// quotient rules written plainly on Boost's 256-bit integers. Operands and
// results are values times 10^32; an overflow value is +-10^72.

#include <optional>

#include "platform/decimal/decimal.h"

namespace reference {

rt::Decimal::Integer Multiply(const rt::Decimal::Integer& a, const rt::Decimal::Integer& b);
rt::Decimal::Integer Divide(const rt::Decimal::Integer& a, const rt::Decimal::Integer& b);

double ToDouble(const rt::Decimal::Integer& scaled);
rt::Decimal::Integer RoundHalfAway(const rt::Decimal::Integer& scaled, int places);
rt::Decimal::Integer CutTowardZero(const rt::Decimal::Integer& scaled, int places);
// Rounded half away from zero at places, times 10^places, when that fits.
std::optional<long long> RoundedUnits(const rt::Decimal::Integer& scaled, int places);
// The double rounded half away from zero to 15 digits after the point, then
// to 15 significant digits; +-10^72 from 10^40 up, infinities and NaN.
rt::Decimal::Integer FromDouble(double value);
// FromDouble(value) rounded half away from zero at places, when that fits.
std::optional<long long> RoundedUnitsOfDouble(double value, int places);

} // namespace reference
