// The decimal unit's kernel: the overflow limit, sums, differences, rounding
// and units, and the limb routines only it calls (the limb arithmetic the
// unit's files share, long division included, is inline in
// decimal_detail.h, so that each file's hot roads stay free of calls).
// Products and quotients are in decimal_short_roads.cpp, text and doubles in
// decimal_conversion.cpp.

#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_detail.h"

#include <array>
#include <limits>

namespace rt {

namespace decimal_detail {

// a * b; a.size + b.size <= kMaxLimbs.
Limbs Multiply(const Limbs& a, const Limbs& b)
{
    Limbs p;
    if (a.size == 0 || b.size == 0) return p;
    for (int i = 0; i < a.size; ++i) {
        u64 carry = 0;
        for (int j = 0; j < b.size; ++j) {
            const u128 t = static_cast<u128>(a[i]) * b[j] + p[i + j] + carry;
            p[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        p[i + b.size] = carry;
    }
    p.size = a.size + b.size;
    p.trim();
    return p;
}

// The magnitude m (a value times 10^32) in units of 10^-(32 - dropped): m
// divided by 10^dropped, the remainder dropped by `mode`. `exact` tells
// whether the remainder was 0.
Limbs DropDigits(const Limbs& m, int dropped, Decimal::Rounding mode, bool& exact)
{
    Limbs q;
    u128 r = 0;
    DivModPow10(m, dropped, q, r);
    exact = r == 0;
    if (mode == Decimal::Rounding::HalfAwayFromZero && dropped > 0 && r >= 5 * Pow10u128(dropped - 1)) {
        Add(q, LimbsOf(static_cast<u128>(1)));
    }
    return q;
}

} // namespace decimal_detail

using namespace decimal_detail;

Decimal Decimal::from_scaled(Integer scaled)
{
    Decimal d;
    if (ReachesLimit(scaled)) {
        d.scaled_ = scaled < 0 ? Integer(-Limit()) : Limit();
    } else {
        d.scaled_ = std::move(scaled);
    }
    return d;
}

Decimal Decimal::overflow_value(int sign)
{
    Decimal d;
    d.scaled_ = sign < 0 ? Integer(-Limit()) : Limit();
    return d;
}

Decimal Decimal::from_int(long long value) { return from_units(value, 0); }

Decimal Decimal::from_units(long long units, int places)
{
    if (places < 0) places = 0;
    if (places > kScale) places = kScale;
    // |units| * 10^32 < 2^63 * 10^32 stays far below the limit.
    const bool negative = units < 0;
    const u64 magnitude = negative ? 0ULL - static_cast<u64>(units) : static_cast<u64>(units);
    Decimal d;
    u128 scaled = 0;
    if (!__builtin_mul_overflow(static_cast<u128>(magnitude), Pow10u128(kScale - places), &scaled)) {
        SetMagnitude(d.scaled_, scaled, negative);
        return d;
    }
    Limbs m = LimbsOf(static_cast<u128>(magnitude));
    MultiplyPow10(m, kScale - places);
    SetMagnitude(d.scaled_, m, negative);
    return d;
}

bool Decimal::overflow() const { return ReachesLimit(scaled_); }

int Decimal::sign() const { return scaled_.sign(); }

Decimal Decimal::rounded(int places, Rounding mode) const
{
    if (places >= kScale || overflow() || scaled_ == 0) return *this;
    if (places < 0) places = 0;
    const int dropped = kScale - places;
    bool exact = false;
    Limbs q = DropDigits(LimbsOf(scaled_), dropped, mode, exact);
    MultiplyPow10(q, dropped);
    if (ReachesLimit(q)) return overflow_value(sign()); // rounded up past the largest value
    Decimal d;
    SetMagnitude(d.scaled_, q, sign() < 0);
    return d;
}

namespace {

// `scaled` rounded by `mode` at `places`, times 10^places, as a long long;
// nullopt when it does not fit, or when `exact_only`
// and digits would be dropped.
std::optional<long long> UnitsOf(const Integer& scaled, int places, Decimal::Rounding mode, bool exact_only)
{
    const int dropped = Decimal::kFractionDigits - places;
    u128 magnitude = 0;
    if (dropped >= 24 && MagnitudeIn128Bits(scaled, magnitude)) {
        // The same on two limbs: the units are below 2^53.
        u128 r = 0;
        u64 units = DivModPow10(magnitude, dropped, r);
        if (exact_only && r != 0) return std::nullopt;
        if (mode == Decimal::Rounding::HalfAwayFromZero && r >= 5 * Pow10u128(dropped - 1)) ++units;
        const auto signed_units = static_cast<long long>(units);
        return scaled < 0 ? -signed_units : signed_units;
    }
    bool exact = false;
    const Limbs q = DropDigits(LimbsOf(scaled), dropped, mode, exact);
    // A long long holds -2^63 but not 2^63.
    const u64 most = static_cast<u64>(std::numeric_limits<long long>::max()) + (scaled < 0 ? 1 : 0);
    if ((exact_only && !exact) || q.size > 1 || q[0] > most) return std::nullopt;
    return static_cast<long long>(scaled < 0 ? 0 - q[0] : q[0]); // modulo 2^64: -2^63 included
}

} // namespace

std::optional<long long> Decimal::units_at(int places) const
{
    if (overflow() || places < 0 || places > kScale) return std::nullopt;
    return UnitsOf(scaled_, places, Rounding::TowardZero, true);
}

std::optional<long long> Decimal::rounded_units(int places) const
{
    if (overflow() || places < 0 || places > kScale) return std::nullopt;
    return UnitsOf(scaled_, places, Rounding::HalfAwayFromZero, false);
}

Decimal Decimal::operator-() const
{
    Decimal d;
    d.scaled_ = -scaled_;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.overflow()) return a;
    if (b.overflow()) return b;
    return Decimal::from_scaled(a.scaled_ + b.scaled_);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    if (a.overflow()) return a;
    if (b.overflow()) return -b;
    return Decimal::from_scaled(a.scaled_ - b.scaled_);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.scaled_ < b.scaled_) return std::strong_ordering::less;
    if (a.scaled_ > b.scaled_) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

} // namespace rt
