// The decimal unit's kernel: limb arithmetic on magnitudes of any size, the
// overflow limit, sums, differences, rounding and units. Products and
// quotients are in decimal_short_roads.cpp, text and doubles in
// decimal_conversion.cpp.

#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_detail.h"

#include <array>
#include <limits>

namespace rt {

namespace decimal_detail {

namespace {

// a / d in place; returns a % d (d > 0).
u64 DivideBy(Limbs& a, u64 d)
{
    u64 r = 0;
    for (int i = a.size - 1; i >= 0; --i) a[i] = DivideWide(r, a[i], d, r);
    a.trim();
    return r;
}

} // namespace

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

// n * 10^k for k >= 0; the caller leaves room.
void MultiplyPow10(Limbs& n, int k)
{
    for (; k > 0; k -= 19) MultiplyBy(n, Pow10u64(k < 19 ? k : 19));
}

// u / v and u % v for v != 0 (Knuth, TAOCP vol. 2, 4.3.1, algorithm D,
// on 64-bit limbs). u.size <= kMaxLimbs - 1.
void DivMod(const Limbs& u, const Limbs& v, Limbs& q, Limbs& r)
{
    q = Limbs();
    r = Limbs();
    if (Compare(u, v) < 0) {
        r = u;
        return;
    }
    if (v.size == 1) {
        q = u;
        r[0] = DivideBy(q, v[0]);
        r.size = 1;
        r.trim();
        return;
    }
    const int n = v.size;
    const int m = u.size - n;
    const int s = __builtin_clzll(v[n - 1]);
    // Normalized copies: the divisor's top bit set, the dividend one limb longer.
    std::array<u64, kMaxLimbs> vn{};
    std::array<u64, kMaxLimbs + 1> un{};
    const auto at = [](auto& array, int i) -> auto& { return array[static_cast<std::size_t>(i)]; };
    for (int i = n - 1; i > 0; --i) at(vn, i) = s == 0 ? v[i] : (v[i] << s) | (v[i - 1] >> (64 - s));
    at(vn, 0) = v[0] << s;
    at(un, u.size) = s == 0 ? 0 : u[u.size - 1] >> (64 - s);
    for (int i = u.size - 1; i > 0; --i) at(un, i) = s == 0 ? u[i] : (u[i] << s) | (u[i - 1] >> (64 - s));
    at(un, 0) = u[0] << s;

    const u64 top = at(vn, n - 1);
    const u64 next = at(vn, n - 2);
    for (int j = m; j >= 0; --j) {
        // Estimate the quotient digit from the top two limbs, then correct it.
        // The top limb never exceeds the divisor's; when equal the digit
        // starts at 2^64 - 1.
        u128 qhat = 0;
        u128 rhat = 0;
        if (at(un, j + n) >= top) {
            qhat = ~0ULL;
            rhat = static_cast<u128>(at(un, j + n - 1)) + top;
        } else {
            u64 rest = 0;
            qhat = DivideWide(at(un, j + n), at(un, j + n - 1), top, rest);
            rhat = rest;
        }
        // Too large by at most two: the next limbs tell while the
        // remainder estimate still fits a limb.
        while (rhat >> 64 == 0 && qhat * next > ((rhat << 64) | at(un, j + n - 2))) {
            --qhat;
            rhat += top;
        }
        // Multiply and subtract.
        u64 borrow = 0;
        u64 carry = 0;
        for (int i = 0; i < n; ++i) {
            const u128 p = qhat * at(vn, i) + carry;
            carry = static_cast<u64>(p >> 64);
            const u64 low = static_cast<u64>(p);
            const u64 before = at(un, i + j);
            const u64 after = before - low - borrow;
            borrow = (before < low || (before - low) < borrow) ? 1 : 0;
            at(un, i + j) = after;
        }
        const u64 before = at(un, j + n);
        const u64 after = before - carry - borrow;
        const bool negative = before < carry || (before - carry) < borrow;
        at(un, j + n) = after;
        if (negative) {
            // qhat was one too large: add the divisor back.
            --qhat;
            u64 c = 0;
            for (int i = 0; i < n; ++i) {
                const u128 t = static_cast<u128>(at(un, i + j)) + at(vn, i) + c;
                at(un, i + j) = static_cast<u64>(t);
                c = static_cast<u64>(t >> 64);
            }
            at(un, j + n) += c;
        }
        q[j] = static_cast<u64>(qhat);
    }
    q.size = m + 1;
    q.trim();
    // Unnormalize the remainder.
    for (int i = 0; i < n; ++i) {
        r[i] = s == 0 ? at(un, i) : (at(un, i) >> s) | (at(un, i + 1) << (64 - s));
    }
    r.size = n;
    r.trim();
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
