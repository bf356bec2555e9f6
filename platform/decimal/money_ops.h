#pragma once
// Money arithmetic beyond Money's own sums, differences and whole-number
// products: a per cent of an amount, and a double rounded to whole units.
// Each names its rounding. Nothing here allocates.
//
// Example: 18 per cent of the amount 200000.25 is the exact 36000.045,
// which rounds half away from zero to 36000.05 (the double product lies
// just below 36000.045 and would give 36000.04).

#include <cmath>
#include <limits>

#include "platform/decimal/decimal.h"

namespace rt {

// `percent` per cent of `amount`, exact, rounded half away from zero at the
// amount's last place. A whole percent up to 1000 in magnitude is worked in
// integers wide enough for any amount; any other percent, and an overflow
// amount, through Decimal: Decimal::from_double(percent) times 0.01 times
// the amount. A result that does not fit is an overflow amount.
template <int Digits, int Places>
Money<Digits, Places> percent_of_round_half_away(const Money<Digits, Places>& amount, double percent);

// `value` rounded half away from zero to whole units (after the 15 digits
// of Decimal::from_double), held in a money amount of type M: 2.5 gives
// 3.00, -0.5 gives -1.00. A value beyond M's whole units, or not a number,
// gives an overflow amount with the value's sign.
template <class M>
M whole_units_round_half_away(double value);

// The kernel of percent_of_round_half_away: units x percent / 100, rounded
// half away from zero, for |percent| <= 1000; a result beyond 10^18 in
// magnitude comes back as +-10^18 (an overflow amount of any Money).
long long PercentOfUnitsRoundHalfAway(long long units, long long percent);
// The multiplier of the Decimal road: 0.01.
const Decimal& PerCent();

// --- Details

template <int Digits, int Places>
Money<Digits, Places> percent_of_round_half_away(const Money<Digits, Places>& amount, double percent)
{
    using M = Money<Digits, Places>;
    constexpr double kMostWholePercent = 1000;
    if (!amount.overflow() && percent <= kMostWholePercent && percent >= -kMostWholePercent &&
        percent == std::floor(percent)) {
        return M::from_units(PercentOfUnitsRoundHalfAway(amount.units(), static_cast<long long>(percent)));
    }
    return M::from_decimal(amount.to_decimal() * (Decimal::from_double(percent) * PerCent()));
}

template <class M>
M whole_units_round_half_away(double value)
{
    constexpr int kWholeDigits = M::kDigits - M::kPlaces;
    const auto whole = Money<kWholeDigits, 0>::from_double(value);
    if (whole.overflow()) return M::from_units(whole.sign() * std::numeric_limits<long long>::max());
    long long scale = 1;
    for (int place = 0; place < M::kPlaces; ++place) scale *= 10;
    return M::from_units(whole.units() * scale); // below 10^Digits: no wrap
}

} // namespace rt
