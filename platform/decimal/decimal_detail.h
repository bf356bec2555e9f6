#pragma once
// Shared pieces of the decimal unit's sources: decimal.cpp (the kernel),
// decimal_short_roads.cpp (products and quotients, with their short roads
// for operands below 2^128) and decimal_conversion.cpp (text and doubles).
// Not for use outside them. Inline, as they were when the unit was one file:
// the hot roads inline them.

#include "platform/decimal/decimal.h"

#include <array>
#include <cstddef>

namespace rt::decimal_detail {

using Integer = Decimal::Integer;
__extension__ typedef unsigned __int128 u128; // a GCC built-in type

inline constexpr int kScale = Decimal::kFractionDigits;              // 32
inline constexpr int kLimitDigits = kScale + Decimal::kIntegerDigits; // 72
// A divisor is rounded at this fraction digit before it divides.
inline constexpr int kDivisorFractionDigits = 29;

// 10^k for k = 0 .. 77 (10^77 still fits the 256-bit magnitude).
inline const Integer& Pow10(int k)
{
    static const std::array<Integer, 78> table = [] {
        std::array<Integer, 78> t;
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

inline constexpr std::array<unsigned long long, 20> kPow10u64 = [] {
    std::array<unsigned long long, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// 10^k for k = 0 .. 19.
constexpr unsigned long long Pow10u64(int k) { return kPow10u64[static_cast<std::size_t>(k)]; }

// Divides n (not 0) by 10 as often as it goes; returns how often.
inline int StripDecimalZeros(unsigned long long& n)
{
    int zeros = 0;
    for (const int step : {16, 8, 4, 2, 1}) {
        const unsigned long long unit = Pow10u64(step);
        if (n % unit == 0) {
            n /= unit;
            zeros += step;
        }
    }
    return zeros;
}

inline constexpr std::array<u128, 39> kPow10u128 = [] {
    std::array<u128, 39> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// 10^k for k = 0 .. 38.
constexpr u128 Pow10u128(int k) { return kPow10u128[static_cast<std::size_t>(k)]; }

// Magnitudes at or above this are overflow values.
inline const Integer& Limit() { return Pow10(kLimitDigits); }

// ---- The kernel: magnitudes on fixed 64-bit limbs ----
//
// A stored magnitude is below 10^72 < 2^240, four limbs; products and
// scaled dividends need up to eight. Powers of ten up to 10^19 divide a limb by a 128/64 hardware
// division; a 64-bit number divides by 10^k through a precomputed
// reciprocal (two multiplications); a wider divisor takes Knuth's
// algorithm D.

using u64 = unsigned long long;
inline constexpr int kMaxLimbs = 8;

// A magnitude: limbs least significant first, `size` of them in use
// (0 for zero; the top one in use is never 0).
struct Limbs {
    std::array<u64, kMaxLimbs> w{};
    int size = 0;

    void trim()
    {
        while (size > 0 && w[static_cast<std::size_t>(size - 1)] == 0) --size;
    }
    u64& operator[](int i) { return w[static_cast<std::size_t>(i)]; }
    u64 operator[](int i) const { return w[static_cast<std::size_t>(i)]; }
};

inline Limbs LimbsOf(u128 value)
{
    Limbs m;
    m[0] = static_cast<u64>(value);
    m[1] = static_cast<u64>(value >> 64);
    m.size = 2;
    m.trim();
    return m;
}

// |n| on limbs.
inline Limbs LimbsOf(const Integer& n)
{
    const auto& backend = n.backend();
    Limbs m;
    m.size = static_cast<int>(backend.size());
    const auto* limbs = backend.limbs();
    for (int i = 0; i < m.size; ++i) m[i] = limbs[i];
    m.trim();
    return m;
}

// n, which holds 0, becomes the magnitude with a sign; at most four limbs
// (below 2^256). Written in place: a result built aside and then copied
// would be read back in wider pieces than it was written, and wait.
inline void SetMagnitude(Integer& n, const Limbs& m, bool negative)
{
    if (m.size == 0) return;
    auto& backend = n.backend();
    backend.resize(static_cast<unsigned>(m.size), static_cast<unsigned>(m.size));
    auto* limbs = backend.limbs();
    for (int i = 0; i < m.size; ++i) limbs[i] = m[i];
    backend.sign(negative);
    backend.normalize();
}

inline int Compare(const Limbs& a, const Limbs& b)
{
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// Bits in use (0 for zero).
inline int BitLength(const Limbs& m)
{
    if (m.size == 0) return 0;
    return 64 * m.size - __builtin_clzll(m[m.size - 1]);
}

// a * m; the caller leaves room for one more limb.
inline void MultiplyBy(Limbs& a, u64 m)
{
    u64 carry = 0;
    for (int i = 0; i < a.size; ++i) {
        const u128 p = static_cast<u128>(a[i]) * m + carry;
        a[i] = static_cast<u64>(p);
        carry = static_cast<u64>(p >> 64);
    }
    if (carry != 0) a[a.size++] = carry;
    if (m == 0) a.size = 0;
}

// a + b; the caller leaves room for one more limb.
inline void Add(Limbs& a, const Limbs& b)
{
    const int n = a.size > b.size ? a.size : b.size;
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {
        const u64 x = i < a.size ? a[i] : 0;
        const u64 y = i < b.size ? b[i] : 0;
        const u128 t = static_cast<u128>(x) + y + carry;
        a[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    a.size = n;
    if (carry != 0) a[a.size++] = carry;
}

// (high:low) / d and its remainder, for high < d: one hardware division.
inline u64 DivideWide(u64 high, u64 low, u64 d, u64& remainder)
{
#if defined(__x86_64__)
    u64 quotient = 0;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d));
    return quotient;
#else
    const u128 n = (static_cast<u128>(high) << 64) | low;
    remainder = static_cast<u64>(n % d);
    return static_cast<u64>(n / d);
#endif
}

// Reciprocals ceil(2^128 / 10^k): n / 10^k for any 64-bit n is then the top
// of n times the reciprocal (exact for every 64-bit n and divisor).
inline constexpr std::array<u128, 20> kPow10Reciprocal = [] {
    std::array<u128, 20> t{};
    for (std::size_t k = 1; k < t.size(); ++k) t[k] = ~static_cast<u128>(0) / kPow10u128[k] + 1;
    return t;
}();

// n / 10^k for 0 <= k <= 19.
inline u64 DividePow10(u64 n, int k)
{
    if (k == 0) return n;
    const u128 m = kPow10Reciprocal[static_cast<std::size_t>(k)];
    const u128 low = static_cast<u128>(static_cast<u64>(m)) * n;
    const u128 high = static_cast<u128>(static_cast<u64>(m >> 64)) * n + (low >> 64);
    return static_cast<u64>(high >> 64);
}

// 10^k shifted until its top bit is set, with its reciprocal
// floor((2^128 - 1) / divisor) - 2^64: a limb divides by it with two
// multiplications (Moeller and Granlund, "Improved division by invariant
// integers", 2011).
struct Pow10Divisor {
    u64 divisor = 0;
    int shift = 0;
    u64 reciprocal = 0;
};

inline constexpr std::array<Pow10Divisor, 20> kPow10Divisors = [] {
    std::array<Pow10Divisor, 20> t{};
    for (std::size_t k = 1; k < t.size(); ++k) {
        const u64 d = static_cast<u64>(kPow10u128[k]);
        int shift = 0;
        while (((d << shift) >> 63) == 0) ++shift;
        const u64 normalized = d << shift;
        t[k] = {normalized, shift, static_cast<u64>(~static_cast<u128>(0) / normalized - (static_cast<u128>(1) << 64))};
    }
    return t;
}();

// (high:low) / divisor for high < divisor, the divisor normalized.
inline u64 DivideWidePreinverted(u64 high, u64 low, const Pow10Divisor& d, u64& remainder)
{
    u128 q = static_cast<u128>(d.reciprocal) * high;
    q += (static_cast<u128>(high) << 64) | low;
    u64 q1 = static_cast<u64>(q >> 64) + 1;
    const auto q0 = static_cast<u64>(q);
    u64 r = low - q1 * d.divisor;
    if (r > q0) {
        --q1;
        r += d.divisor;
    }
    if (r >= d.divisor) {
        ++q1;
        r -= d.divisor;
    }
    remainder = r;
    return q1;
}

// a / 10^k in place for 1 <= k <= 19; returns a % 10^k.
inline u64 DivideByPow10(Limbs& a, int k)
{
    const Pow10Divisor& d = kPow10Divisors[static_cast<std::size_t>(k)];
    if (a.size == 0) return 0;
    const int s = d.shift;
    // The dividend shifted left by s bits, one limb at a time from the top.
    u64 r = s == 0 ? 0 : a[a.size - 1] >> (64 - s);
    for (int i = a.size - 1; i >= 0; --i) {
        const u64 shifted = s == 0 ? a[i] : (a[i] << s) | (i > 0 ? a[i - 1] >> (64 - s) : 0);
        a[i] = DivideWidePreinverted(r, shifted, d, r);
    }
    a.trim();
    return r >> s;
}

// n / 10^k and n % 10^k for 1 <= k <= 19, when the quotient fits 64 bits.
inline u64 DivideByPow10(u128 n, int k, u64& remainder)
{
    const Pow10Divisor& d = kPow10Divisors[static_cast<std::size_t>(k)];
    const int s = d.shift;
    const auto high = static_cast<u64>(n >> 64);
    const auto low = static_cast<u64>(n);
    const u64 q = s == 0 ? DivideWidePreinverted(high, low, d, remainder)
                         : DivideWidePreinverted((high << s) | (low >> (64 - s)), low << s, d, remainder);
    remainder >>= s;
    return q;
}

// n / 10^k in place for 1 <= k <= 19; returns n % 10^k. Inlined, so that n
// stays in registers.
[[gnu::always_inline]] inline u64 DivideByPow10(u128& n, int k)
{
    const Pow10Divisor& d = kPow10Divisors[static_cast<std::size_t>(k)];
    const int s = d.shift;
    const auto high = static_cast<u64>(n >> 64);
    const auto low = static_cast<u64>(n);
    u64 r = s == 0 ? 0 : high >> (64 - s);
    const u64 q1 = DivideWidePreinverted(r, s == 0 ? high : (high << s) | (low >> (64 - s)), d, r);
    const u64 q0 = DivideWidePreinverted(r, low << s, d, r);
    n = (static_cast<u128>(q1) << 64) | q0;
    return r >> s;
}

// floor((2^128 - 1) / 10^k) for k = 24 .. 38.
inline constexpr std::array<u64, 15> kLargestQuotientOfPow10 = [] {
    std::array<u64, 15> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<u64>(~static_cast<u128>(0) / kPow10u128[i + 24]);
    return t;
}();

// n / 10^k, and r = n % 10^k, for 24 <= k <= 38 and n below 2^128: the
// quotient is below 2^53, so a double estimates it within one, and one
// product corrects it.
inline u64 DivModPow10(u128 n, int k, u128& r)
{
    const u128 d = Pow10u128(k);
    if (n < d) {
        r = n;
        return 0;
    }
    static constexpr double kPow10Double[] = {1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31,
                                              1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};
    constexpr double kTwo64 = 18446744073709551616.0;
    const double estimate = (static_cast<double>(static_cast<u64>(n >> 64)) * kTwo64 +
                             static_cast<double>(static_cast<u64>(n))) /
                            kPow10Double[k - 24];
    // No estimate above the largest quotient of a 128-bit n: its product stays in 128 bits.
    const u64 largest = kLargestQuotientOfPow10[k - 24];
    u64 quotient = estimate >= static_cast<double>(largest) ? largest : static_cast<u64>(estimate);
    u128 product = static_cast<u128>(quotient) * d;
    while (product > n) {
        --quotient;
        product -= d;
    }
    while (n - product >= d) {
        ++quotient;
        product += d;
    }
    r = n - product;
    return quotient;
}

// q = n / 10^k and r = n % 10^k for 0 <= k <= 38.
inline void DivModPow10(const Limbs& n, int k, Limbs& q, u128& r)
{
    if (n.size <= 2 && k >= 24) {
        q = LimbsOf(static_cast<u128>(DivModPow10(n.size == 0 ? 0 : (static_cast<u128>(n[1]) << 64) | n[0], k, r)));
        return;
    }
    q = n;
    if (k == 0) {
        r = 0;
        return;
    }
    if (k <= 19) {
        r = DivideByPow10(q, k);
        return;
    }
    const u64 r1 = DivideByPow10(q, 19);
    const u64 r2 = DivideByPow10(q, k - 19);
    r = static_cast<u128>(r2) * Pow10u64(19) + r1;
}

// ---- Magnitudes below 2^128 (values below about 3.4 million): two limbs
// in one built-in integer, no limb arrays ----

// |n| when it is below 2^128.
inline bool MagnitudeIn128Bits(const Integer& n, u128& magnitude)
{
    const auto& backend = n.backend();
    if (backend.size() > 2) return false;
    const auto* limbs = backend.limbs();
    magnitude = backend.size() == 2 ? (static_cast<u128>(limbs[1]) << 64) | limbs[0] : limbs[0];
    return true;
}

// The same for a magnitude below 2^128.
inline void SetMagnitude(Integer& n, u128 m, bool negative)
{
    if (m == 0) return;
    auto& backend = n.backend();
    const unsigned size = (m >> 64) != 0 ? 2 : 1;
    backend.resize(size, size);
    auto* limbs = backend.limbs();
    limbs[0] = static_cast<u64>(m);
    if (size == 2) limbs[1] = static_cast<u64>(m >> 64);
    backend.sign(negative);
}

// The stored limit 10^72 on limbs.
inline constexpr Limbs kLimitLimbs = [] {
    Limbs limit;
    limit.w[0] = 1;
    limit.size = 1;
    for (int k = 0; k < kLimitDigits; ++k) {
        u64 carry = 0;
        for (int i = 0; i < limit.size; ++i) {
            const u128 p = static_cast<u128>(limit.w[static_cast<std::size_t>(i)]) * 10 + carry;
            limit.w[static_cast<std::size_t>(i)] = static_cast<u64>(p);
            carry = static_cast<u64>(p >> 64);
        }
        if (carry != 0) limit.w[static_cast<std::size_t>(limit.size++)] = carry;
    }
    return limit;
}();
inline const Limbs& LimitLimbs() { return kLimitLimbs; }

inline bool ReachesLimit(const Limbs& m) { return Compare(m, LimitLimbs()) >= 0; }

// |n| >= 10^72 without a copy.
inline bool ReachesLimit(const Integer& n)
{
    const auto& backend = n.backend();
    const int size = static_cast<int>(backend.size());
    const Limbs& limit = LimitLimbs();
    if (size != limit.size) return size > limit.size;
    const auto* limbs = backend.limbs();
    for (int i = size - 1; i >= 0; --i) {
        if (limbs[i] != limit[i]) return limbs[i] > limit[i];
    }
    return true;
}

// a / d in place; returns a % d (d > 0).
inline u64 DivideBy(Limbs& a, u64 d)
{
    u64 r = 0;
    for (int i = a.size - 1; i >= 0; --i) a[i] = DivideWide(r, a[i], d, r);
    a.trim();
    return r;
}

// n * 10^k for k >= 0; the caller leaves room.
inline void MultiplyPow10(Limbs& n, int k)
{
    for (; k > 0; k -= 19) MultiplyBy(n, Pow10u64(k < 19 ? k : 19));
}

// u / v and u % v for v != 0 (Knuth, TAOCP vol. 2, 4.3.1, algorithm D,
// on 64-bit limbs). u.size <= kMaxLimbs - 1.
inline void DivMod(const Limbs& u, const Limbs& v, Limbs& q, Limbs& r)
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

// Defined in decimal.cpp.

// a * b; a.size + b.size <= kMaxLimbs.
Limbs Multiply(const Limbs& a, const Limbs& b);
// The magnitude m (a value times 10^32) in units of 10^-(32 - dropped): m
// divided by 10^dropped, the remainder dropped by `mode`. `exact` tells
// whether the remainder was 0.
Limbs DropDigits(const Limbs& m, int dropped, Decimal::Rounding mode, bool& exact);

} // namespace rt::decimal_detail
