// The decimal operations against the plain reference (reference_decimal.h)
// on many random operands of every size and sign: from 0 to 72 digits, with
// few significant digits and many trailing zeros (divisors like 7, 20, 300,
// powers of ten), near the overflow limit, and overflow values. The seed is
// fixed, so a failure repeats; it prints the operands.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/decimal/decimal.h"
#include "tests/decimal/reference_decimal.h"

namespace {

using rt::Decimal;
using Integer = Decimal::Integer;

constexpr int kLimitDigits = Decimal::kFractionDigits + Decimal::kIntegerDigits; // 72

class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // A value times 10^32, overflow values as +-10^72.
    Integer Next()
    {
        const int kind = Below(100);
        const bool negative = Below(2) == 1;
        Integer value;
        if (kind < 2) {
            value = Pow10(kLimitDigits); // an overflow value
        } else if (kind < 30) {
            // A few significant digits followed by zeros.
            value = Digits(1 + Below(3));
            value *= Pow10(Below(kLimitDigits - 3));
        } else if (kind < 35) {
            value = Pow10(kLimitDigits) - 1 - Digits(Below(20)); // just below the limit
        } else {
            value = Digits(Below(kLimitDigits + 1));
        }
        return negative ? Integer(-value) : value;
    }

    // A value near the size of two 64-bit limbs (2^128, about 3.4 million),
    // or next to a whole number: where short operands change to long ones
    // and where the whole part of a value changes.
    Integer NextNearTwoLimbs()
    {
        const int kind = Below(4);
        const bool negative = Below(2) == 1;
        const Integer small = Digits(Below(6));
        Integer value;
        if (kind == 0) {
            value = Digits(30 + Below(10));
        } else if (kind == 1) {
            const Integer two128 = Integer(1) << 128;
            value = Below(2) == 1 ? two128 + small : two128 - 1 - small;
        } else {
            const Integer whole = Digits(1 + Below(7)) * Pow10(32);
            value = kind == 2 ? whole + small : whole - 1 - small;
        }
        return negative ? Integer(-value) : value;
    }

    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // A double of any size from 1e-20 to 1e20 (whole numbers from 2^52 up
    // among them), or one that lies next to half a unit of some place.
    double NextDouble()
    {
        double value = 0;
        if (Below(3) == 0) {
            const double unit = std::pow(10.0, -Below(6));
            value = (static_cast<double>(random_() % 100000000) + 0.5) * unit;
            for (int steps = Below(3); steps > 0; --steps) value = std::nextafter(value, Below(2) ? 0.0 : 1e300);
        } else {
            const double mantissa = static_cast<double>(random_() >> 11) / 9007199254740992.0; // [0, 1)
            value = mantissa * std::pow(10.0, Below(41) - 20);
        }
        return Below(2) ? -value : value;
    }

private:
    // A number of `count` random decimal digits (the first not 0).
    Integer Digits(int count)
    {
        Integer value = 0;
        for (int i = 0; i < count; ++i) value = value * 10 + (i == 0 ? 1 + Below(9) : Below(10));
        return value;
    }

    static Integer Pow10(int k)
    {
        Integer p = 1;
        for (int i = 0; i < k; ++i) p *= 10;
        return p;
    }

    std::mt19937_64 random_;
};

Decimal DecimalOf(const Integer& scaled)
{
    const Integer magnitude = scaled < 0 ? Integer(-scaled) : scaled;
    std::string digits = magnitude.str();
    if (digits.size() > static_cast<std::size_t>(kLimitDigits)) return Decimal::overflow_value(scaled < 0 ? -1 : 1);
    if (digits.size() <= 32) digits.insert(0, 33 - digits.size(), '0');
    digits.insert(digits.size() - 32, ".");
    if (scaled < 0) digits.insert(0, "-");
    return *Decimal::parse(digits);
}

std::string Text(const Integer& scaled) { return scaled.str(); }

constexpr int kPairs = 60000;

TEST(DecimalDifferential, ProductsAndQuotientsMatchTheReference)
{
    Operands operands(20261212);
    int failures = 0;
    for (int i = 0; i < kPairs && failures < 10; ++i) {
        const Integer a = operands.Next();
        const Integer b = operands.Next();
        const Decimal da = DecimalOf(a);
        const Decimal db = DecimalOf(b);
        const Integer product = (da * db).scaled();
        const Integer quotient = (da / db).scaled();
        const Integer expected_product = reference::Multiply(da.scaled(), db.scaled());
        const Integer expected_quotient = reference::Divide(da.scaled(), db.scaled());
        if (product != expected_product) {
            ++failures;
            ADD_FAILURE() << Text(a) << " * " << Text(b) << ": " << Text(product) << " against "
                          << Text(expected_product);
        }
        if (quotient != expected_quotient) {
            ++failures;
            ADD_FAILURE() << Text(a) << " / " << Text(b) << ": " << Text(quotient) << " against "
                          << Text(expected_quotient);
        }
    }
}

TEST(DecimalDifferential, OperandsNearTwoLimbsMatchTheReference)
{
    Operands operands(128);
    int failures = 0;
    for (int i = 0; i < kPairs && failures < 10; ++i) {
        const Decimal a = DecimalOf(operands.NextNearTwoLimbs());
        const Decimal b = DecimalOf(operands.Below(4) == 0 ? operands.Next() : operands.NextNearTwoLimbs());
        const bool same = (a * b).scaled() == reference::Multiply(a.scaled(), b.scaled()) &&
                          (b * a).scaled() == reference::Multiply(b.scaled(), a.scaled()) &&
                          (a / b).scaled() == reference::Divide(a.scaled(), b.scaled()) &&
                          a.to_double() == reference::ToDouble(a.scaled());
        if (!same) {
            ++failures;
            ADD_FAILURE() << Text(a.scaled()) << " and " << Text(b.scaled());
        }
    }
}

TEST(DecimalDifferential, RoundingAndConversionsMatchTheReference)
{
    Operands operands(7);
    int failures = 0;
    for (int i = 0; i < kPairs && failures < 10; ++i) {
        const Decimal d = DecimalOf(operands.Next());
        const int places = operands.Below(33);
        const bool same = d.round_half_away(places).scaled() == reference::RoundHalfAway(d.scaled(), places) &&
                          d.cut_toward_zero(places).scaled() == reference::CutTowardZero(d.scaled(), places) &&
                          d.rounded_units(places) == reference::RoundedUnits(d.scaled(), places) &&
                          d.to_double() == reference::ToDouble(d.scaled());
        if (!same) {
            ++failures;
            ADD_FAILURE() << Text(d.scaled()) << " at " << places << " places";
        }
        const double value = operands.NextDouble();
        // Money's places (short roads) and any places.
        const int money_places = operands.Below(5);
        const int any_places = operands.Below(33);
        // The double as it is and its whole part (whole numbers take a shorter road).
        for (const double v : {value, std::trunc(value * 1e10)}) {
            const bool same_double =
                Decimal::from_double(v).scaled() == reference::FromDouble(v) &&
                Decimal::rounded_units_of_double(v, money_places) == reference::RoundedUnitsOfDouble(v, money_places) &&
                Decimal::rounded_units_of_double(v, any_places) == reference::RoundedUnitsOfDouble(v, any_places);
            if (!same_double) {
                ++failures;
                ADD_FAILURE() << std::hexfloat << v << " at " << money_places << " and " << any_places << " places";
            }
        }
    }
}

} // namespace
