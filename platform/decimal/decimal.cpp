#include "platform/decimal/decimal.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace rt {

namespace {

using Integer = Decimal::Integer;
__extension__ typedef unsigned __int128 u128; // a GCC built-in type

constexpr int kScale = Decimal::kFractionDigits;              // 32
constexpr int kLimitDigits = kScale + Decimal::kIntegerDigits; // 72
// A divisor is rounded at this fraction digit before it divides.
constexpr int kDivisorFractionDigits = 29;

// 10^k for k = 0 .. 77 (10^77 still fits the 256-bit magnitude).
const Integer& Pow10(int k)
{
    static const std::array<Integer, 78> table = [] {
        std::array<Integer, 78> t;
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

constexpr std::array<unsigned long long, 20> kPow10u64 = [] {
    std::array<unsigned long long, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// 10^k for k = 0 .. 19.
constexpr unsigned long long Pow10u64(int k) { return kPow10u64[static_cast<std::size_t>(k)]; }

// Divides n (not 0) by 10 as often as it goes; returns how often.
int StripDecimalZeros(unsigned long long& n)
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

// A finite double above 0 as mantissa * 2^exponent, the mantissa below 2^53
// (at or above 2^52 for a normal double).
struct Binary {
    unsigned long long mantissa;
    int exponent;
};

Binary BinaryOf(double magnitude)
{
    const auto bits = std::bit_cast<unsigned long long>(magnitude);
    const auto biased = static_cast<int>(bits >> 52) & 0x7ff;
    const unsigned long long fraction = bits & ((1ULL << 52) - 1);
    if (biased == 0) return {fraction, -1074}; // subnormal
    return {fraction | (1ULL << 52), biased - 1075};
}

constexpr std::array<u128, 39> kPow10u128 = [] {
    std::array<u128, 39> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// 10^k for k = 0 .. 38.
constexpr u128 Pow10u128(int k) { return kPow10u128[static_cast<std::size_t>(k)]; }

// Magnitudes at or above this are overflow values.
const Integer& Limit() { return Pow10(kLimitDigits); }

// ---- The kernel: magnitudes on fixed 64-bit limbs ----
//
// A stored magnitude is below 10^72 < 2^240, four limbs; products and
// scaled dividends need up to eight. Powers of ten up to 10^19 divide a limb by a 128/64 hardware
// division; a 64-bit number divides by 10^k through a precomputed
// reciprocal (two multiplications); a wider divisor takes Knuth's
// algorithm D.

using u64 = unsigned long long;
constexpr int kMaxLimbs = 8;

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

Limbs LimbsOf(u128 value)
{
    Limbs m;
    m[0] = static_cast<u64>(value);
    m[1] = static_cast<u64>(value >> 64);
    m.size = 2;
    m.trim();
    return m;
}

// |n| on limbs.
Limbs LimbsOf(const Integer& n)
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
void SetMagnitude(Integer& n, const Limbs& m, bool negative)
{
    if (m.size == 0) return;
    auto& backend = n.backend();
    backend.resize(static_cast<unsigned>(m.size), static_cast<unsigned>(m.size));
    auto* limbs = backend.limbs();
    for (int i = 0; i < m.size; ++i) limbs[i] = m[i];
    backend.sign(negative);
    backend.normalize();
}

int Compare(const Limbs& a, const Limbs& b)
{
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// Bits in use (0 for zero).
int BitLength(const Limbs& m)
{
    if (m.size == 0) return 0;
    return 64 * m.size - __builtin_clzll(m[m.size - 1]);
}

// a * m; the caller leaves room for one more limb.
void MultiplyBy(Limbs& a, u64 m)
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

// a + b; the caller leaves room for one more limb.
void Add(Limbs& a, const Limbs& b)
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

// a / d in place; returns a % d (d > 0).
u64 DivideBy(Limbs& a, u64 d)
{
    u64 r = 0;
    for (int i = a.size - 1; i >= 0; --i) a[i] = DivideWide(r, a[i], d, r);
    a.trim();
    return r;
}

// Reciprocals ceil(2^128 / 10^k): n / 10^k for any 64-bit n is then the top
// of n times the reciprocal (exact for every 64-bit n and divisor).
constexpr std::array<u128, 20> kPow10Reciprocal = [] {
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

constexpr std::array<Pow10Divisor, 20> kPow10Divisors = [] {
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
u64 DivideByPow10(Limbs& a, int k)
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
u64 DivideByPow10(u128 n, int k, u64& remainder)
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
constexpr std::array<u64, 15> kLargestQuotientOfPow10 = [] {
    std::array<u64, 15> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<u64>(~static_cast<u128>(0) / kPow10u128[i + 24]);
    return t;
}();

// n / 10^k, and r = n % 10^k, for 24 <= k <= 38 and n below 2^128: the
// quotient is below 2^53, so a double estimates it within one, and one
// product corrects it.
u64 DivModPow10(u128 n, int k, u128& r)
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
void DivModPow10(const Limbs& n, int k, Limbs& q, u128& r)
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

// n * 10^k for k >= 0; the caller leaves room.
void MultiplyPow10(Limbs& n, int k)
{
    for (; k > 0; k -= 19) MultiplyBy(n, Pow10u64(k < 19 ? k : 19));
}

// ---- Magnitudes below 2^128 (values below about 3.4 million): two limbs
// in one built-in integer, no limb arrays ----

// |n| when it is below 2^128.
bool MagnitudeIn128Bits(const Integer& n, u128& magnitude)
{
    const auto& backend = n.backend();
    if (backend.size() > 2) return false;
    const auto* limbs = backend.limbs();
    magnitude = backend.size() == 2 ? (static_cast<u128>(limbs[1]) << 64) | limbs[0] : limbs[0];
    return true;
}

// The same for a magnitude below 2^128.
void SetMagnitude(Integer& n, u128 m, bool negative)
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
constexpr Limbs kLimitLimbs = [] {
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
const Limbs& LimitLimbs() { return kLimitLimbs; }

bool ReachesLimit(const Limbs& m) { return Compare(m, LimitLimbs()) >= 0; }

// |n| >= 10^72 without a copy.
bool ReachesLimit(const Integer& n)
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

// Number of decimal digits of n >= 0 (0 for 0).
int DigitCount(const Integer& n)
{
    if (n == 0) return 0;
    int bits = static_cast<int>(boost::multiprecision::msb(n)) + 1;
    int guess = (bits * 1233) >> 12;
    return guess - (n < Pow10(guess) ? 1 : 0) + 1;
}

int DigitCount(u128 n)
{
    if (n == 0) return 0;
    const auto high = static_cast<unsigned long long>(n >> 64);
    const int bits = high != 0 ? 128 - __builtin_clzll(high)
                               : 64 - __builtin_clzll(static_cast<unsigned long long>(n));
    const int guess = (bits * 1233) >> 12;
    if (guess >= 39) return 39;
    return guess - (n < Pow10u128(guess) ? 1 : 0) + 1;
}

Integer Magnitude(const Integer& n) { return n < 0 ? Integer(-n) : n; }

} // namespace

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

std::optional<Decimal> Decimal::parse(std::string_view plain)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) {
        negative = plain[i] == '-';
        ++i;
    }
    Integer value = 0;
    int digits = 0;
    int integer_digits = 0;
    int fraction_digits = 0;
    bool point = false;
    for (; i < plain.size(); ++i) {
        char c = plain[i];
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (point) {
            ++fraction_digits;
            if (fraction_digits > kScale) {
                if (c != '0') return std::nullopt; // not exact
                continue;
            }
        } else {
            if (integer_digits > 0 || c != '0') ++integer_digits;
            if (integer_digits > kIntegerDigits) return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (digits == 0) return std::nullopt;
    int kept_fraction = fraction_digits < kScale ? fraction_digits : kScale;
    value *= Pow10(kScale - kept_fraction);
    if (value >= Limit()) return std::nullopt;
    Decimal d;
    d.scaled_ = negative ? Integer(-value) : value;
    return d;
}

namespace {

// For 0 < magnitude < 2^53: magnitude rounded half away from zero to 15
// digits after the point and then to 15 significant digits, times 10^15.
// False for larger magnitudes.
bool DoubleTimes10Pow15(double magnitude, u128& y)
{
    const auto [mantissa, shift] = BinaryOf(magnitude); // magnitude = mantissa * 2^shift exactly
    if (shift >= 0) return false;
    const int s = -shift;
    const u128 product = static_cast<u128>(mantissa) * Pow10u128(15); // below 2^103
    y = 0;
    if (s < 110) {
        y = product >> s;
        const u128 rest = product - (y << s);
        if (rest >= (static_cast<u128>(1) << (s - 1))) ++y;
    }
    const int digits = DigitCount(y);
    if (digits > 15) {
        const u128 unit = Pow10u128(digits - 15);
        u128 q = y / unit;
        if ((y - q * unit) * 2 >= unit) ++q;
        y = q * unit;
    }
    return true;
}

} // namespace

Decimal Decimal::from_double(double value)
{
    if (std::isnan(value)) return overflow_value(1);
    if (std::isinf(value)) return overflow_value(value < 0 ? -1 : 1);
    if (value == 0.0) return Decimal();
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e40) return overflow_value(negative ? -1 : 1);

    Integer rounded; // magnitude * 10^15 with 15 significant digits
    u128 small = 0;
    if (DoubleTimes10Pow15(magnitude, small)) {
        rounded = Integer(small);
    } else {
        const auto [mantissa, shift] = BinaryOf(magnitude); // shift 0 or more here: a whole number
        rounded = (Integer(mantissa) << shift) * Integer(static_cast<unsigned long long>(Pow10u128(15)));
        const int digits = DigitCount(rounded);
        if (digits > 15) {
            const Integer& unit = Pow10(digits - 15);
            Integer q;
            Integer r;
            boost::multiprecision::divide_qr(rounded, unit, q, r);
            if (r * 2 >= unit) ++q;
            rounded = q * unit;
        }
    }
    Integer scaled = rounded * Pow10(kScale - 15);
    return from_scaled(negative ? Integer(-scaled) : scaled);
}

double Decimal::to_double() const
{
    if (overflow()) {
        return sign() < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (scaled_ == 0) return 0.0;
    // The first 16 significant digits: top * 10^exponent10.
    int exponent10 = -kScale;
    unsigned long long top = 0;
    u128 magnitude = 0;
    if (MagnitudeIn128Bits(scaled_, magnitude)) {
        const int digits = DigitCount(magnitude);
        for (int drop = digits - 16; drop > 0; drop -= 19) DivideByPow10(magnitude, drop < 19 ? drop : 19);
        if (digits > 16) exponent10 += digits - 16;
        top = static_cast<u64>(magnitude);
    } else {
        const int digits = DigitCount(Magnitude(scaled_));
        Limbs top_limbs = LimbsOf(scaled_);
        for (int drop = digits - 16; drop > 0; drop -= 19) DivideByPow10(top_limbs, drop < 19 ? drop : 19);
        if (digits > 16) exponent10 += digits - 16;
        top = top_limbs.size == 0 ? 0 : top_limbs[0];
    }
    exponent10 += StripDecimalZeros(top);
    double result = 0.0;
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (top < (1ULL << 53) && exponent10 >= -22 && exponent10 <= 22) {
        // Both operands are exact doubles, so one operation rounds correctly.
        const auto t = static_cast<double>(top);
        result = exponent10 >= 0 ? t * kExact[exponent10] : t / kExact[-exponent10];
    } else {
        // "<top>e<exponent>": at most 20 digits, 'e' and a sign with 3 digits.
        char text[48];
        char* end = std::to_chars(text, text + 24, top).ptr;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof(text), exponent10).ptr;
        std::from_chars(text, end, result);
    }
    return sign() < 0 ? -result : result;
}

std::string Decimal::to_plain_string() const
{
    if (overflow()) return "overflow";
    std::string digits = Magnitude(scaled_).str();
    if (digits.size() <= static_cast<std::size_t>(kScale)) {
        digits.insert(0, static_cast<std::size_t>(kScale) + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - kScale);
    std::string fraction = digits.substr(digits.size() - kScale);
    std::size_t last = fraction.find_last_not_of('0');
    fraction = last == std::string::npos ? std::string() : fraction.substr(0, last + 1);
    std::string out = sign() < 0 ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

namespace {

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

} // namespace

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

namespace {

// The same as DoubleTimes10Pow15 and a rounding at `places` after it, for
// 1 <= magnitude < 10^15, in 64-bit integers but for one 64 x 64 bit
// product: the whole part I has n digits, so 15 significant digits keep
// 15 - n fraction digits. False when the units do not fit a long long.
bool UnitsOfDoubleIn64Bits(double magnitude, int places, u64& units)
{
    const auto [mantissa, binary_exponent] = BinaryOf(magnitude);
    const int shift = -binary_exponent; // bits after the point: 3 to 52 here
    const u64 whole = mantissa >> shift;
    const u64 bits = mantissa & ((1ULL << shift) - 1);
    // Digits of the whole part: log10(2) is about 1233 / 4096.
    const int estimate = ((64 - __builtin_clzll(whole)) * 1233) >> 12;
    const int n = estimate + (whole >= Pow10u64(estimate) ? 1 : 0);

    // Rounded half away from zero at 15 digits after the point: whole * 10^15 + w1.
    const u128 t = static_cast<u128>(bits) * Pow10u64(15);
    u64 w1 = static_cast<u64>(t >> shift);
    // The bits shifted out lie in the low limb (shift <= 52).
    if ((static_cast<u64>(t) & ((1ULL << shift) - 1)) >= (1ULL << (shift - 1))) ++w1;
    // Then to 15 significant digits: r15 is the value times 10^(15 - n).
    const int kept = 15 - n;
    const u64 w_kept = DividePow10(w1, n);
    u64 r15 = whole * Pow10u64(kept) + w_kept;
    if ((w1 - w_kept * Pow10u64(n)) * 2 >= Pow10u64(n)) ++r15;
    // Then half away from zero at `places`.
    if (places >= kept) {
        return !__builtin_mul_overflow(r15, Pow10u64(places - kept), &units) &&
               units <= static_cast<u64>(std::numeric_limits<long long>::max());
    }
    const int dropped = kept - places;
    units = DividePow10(r15, dropped);
    if ((r15 - units * Pow10u64(dropped)) * 2 >= Pow10u64(dropped)) ++units;
    return true;
}

// Decimal::rounded_units_of_double for every value.
[[gnu::noinline]] std::optional<long long> RoundedUnitsOfAnyDouble(double value, int places)
{
    if (!std::isfinite(value) || places < 0 || places > Decimal::kFractionDigits) return std::nullopt;
    if (value == 0.0) return 0;
    u128 y = 0;
    if (places > 15 || !DoubleTimes10Pow15(std::fabs(value), y)) {
        return Decimal::from_double(value).rounded_units(places); // the general road
    }
    // y is the value times 10^15 with 15 significant digits; round it half
    // away from zero at `places`.
    const u128 unit = Pow10u128(15 - places);
    u128 units = y / unit;
    if ((y - units * unit) * 2 >= unit) ++units;
    if (units > static_cast<u128>(std::numeric_limits<long long>::max())) return std::nullopt;
    const auto result = static_cast<long long>(units);
    return value < 0 ? -result : result;
}

} // namespace

std::optional<long long> Decimal::rounded_units_of_double(double value, int places)
{
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && places >= 0 && places <= 15) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<double>(whole) == value) {
            // A whole number below 10^15 has at most 15 digits: both roundings keep it.
            long long units = 0;
            if (!__builtin_mul_overflow(whole, static_cast<long long>(Pow10u64(places)), &units)) return units;
        } else if (magnitude >= 1.0) {
            u64 units = 0;
            if (UnitsOfDoubleIn64Bits(magnitude, places, units)) {
                const auto result = static_cast<long long>(units);
                return value < 0 ? -result : result;
            }
        }
    }
    return RoundedUnitsOfAnyDouble(value, places);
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

namespace {

// Sum over the fraction digits d_1 .. d_32 of the multiplier of
// floor(low * d_k / 10^k), for low < 10^32: the part of each cut partial
// product that comes from the multiplicand's last 32 digits. With
// low = high16 * 10^16 + low16 every step stays in 64 bits.
u128 CutFractionProducts(u128 low, u128 fraction)
{
    u64 low16 = 0;
    const u64 high16 = DivideByPow10(low, 16, low16);
    u64 digits_17_32 = 0;
    u64 digits_1_16 = DivideByPow10(fraction, 16, digits_17_32);
    // Digits 1 .. 16: high16 * d_k * 10^(16-k) summed is high16 * digits_1_16.
    u128 sum = static_cast<u128>(high16) * digits_1_16;
    int k = 16;
    if (digits_1_16 != 0) k -= StripDecimalZeros(digits_1_16); // zeros give nothing
    for (; k >= 1 && digits_1_16 != 0; --k) {
        const u64 digit = digits_1_16 % 10;
        digits_1_16 /= 10;
        if (digit != 0) sum += DividePow10(low16 * digit, k);
    }
    // Digits 17 .. 32: floor((high16 * d + floor(low16 * d / 10^16)) / 10^(k-16)).
    k = 32;
    if (digits_17_32 != 0) k -= StripDecimalZeros(digits_17_32);
    for (; k >= 17 && digits_17_32 != 0; --k) {
        const u64 digit = digits_17_32 % 10;
        digits_17_32 /= 10;
        if (digit != 0) sum += DividePow10(high16 * digit + DividePow10(low16 * digit, 16), k - 16);
    }
    return sum;
}

// A magnitude below 2^192: high * 2^128 + low.
struct ThreeLimbs {
    u128 low = 0;
    u64 high = 0;
};

void Add(ThreeLimbs& sum, u128 x)
{
    sum.low += x;
    if (sum.low < x) ++sum.high;
}

// sum += m * x.
void AddProduct(ThreeLimbs& sum, u128 m, u64 x)
{
    const u128 low = static_cast<u128>(static_cast<u64>(m)) * x;
    const u128 high = static_cast<u128>(static_cast<u64>(m >> 64)) * x; // times 2^64
    Add(sum, low);
    Add(sum, high << 64);
    sum.high += static_cast<u64>(high >> 64);
}

// The same for a magnitude below 2^192.
void SetMagnitude(Integer& n, const ThreeLimbs& m, bool negative)
{
    if (m.high == 0) {
        SetMagnitude(n, m.low, negative);
        return;
    }
    auto& backend = n.backend();
    backend.resize(3, 3);
    auto* limbs = backend.limbs();
    limbs[0] = static_cast<u64>(m.low);
    limbs[1] = static_cast<u64>(m.low >> 64);
    limbs[2] = m.high;
    backend.sign(negative);
}

// The same products as below for a multiplicand and a multiplier under
// 2^128: the product is below 2^151 (and so far below the limit). False for
// larger operands.
bool ProductOfTwoLimbOperands(const Integer& a, const Integer& b, ThreeLimbs& product)
{
    u128 multiplicand = 0;
    u128 multiplier = 0;
    if (!MagnitudeIn128Bits(a, multiplicand) || !MagnitudeIn128Bits(b, multiplier)) return false;
    u128 fraction = 0;
    const u64 whole = DivModPow10(multiplier, kScale, fraction); // below 2^22
    AddProduct(product, multiplicand, whole);
    if (fraction != 0) {
        u128 low = 0;
        const u64 high = DivModPow10(multiplicand, kScale, low); // below 2^22
        AddProduct(product, fraction, high);
        if (low != 0) Add(product, CutFractionProducts(low, fraction)); // where the partial products are cut
    }
    return true;
}

} // namespace

Decimal operator*(const Decimal& a, const Decimal& b)
{
    if (a.is_zero() || b.is_zero()) return Decimal();
    const int sign = a.sign() * b.sign();
    if (a.overflow() || b.overflow()) return Decimal::overflow_value(sign);

    // The multiply rule: the multiplicand times each digit of the multiplier
    // is a partial product, cut toward zero below the 32nd fraction digit
    // before the partial products are added.
    //
    // multiplier = whole * 10^32 + fraction, and the multiplicand likewise
    // high * 10^32 + low. Each fraction digit d_k (k = 1 .. 32 after the
    // point) gives the partial product floor(multiplicand * d_k / 10^k),
    // which is high * d_k * 10^(32-k) (a whole number) plus
    // floor(low * d_k / 10^k); summed over k that is high * fraction plus
    // the cut products of low.
    ThreeLimbs short_product;
    if (ProductOfTwoLimbOperands(a.scaled_, b.scaled_, short_product)) {
        Decimal d;
        SetMagnitude(d.scaled_, short_product, sign < 0);
        return d;
    }
    const Limbs multiplicand = LimbsOf(a.scaled_);
    Limbs whole;
    u128 fraction = 0;
    DivModPow10(LimbsOf(b.scaled_), kScale, whole, fraction);

    // Integer digits of the multiplier: their partial products are exact.
    Limbs product;
    if (whole.size != 0) {
        // The product lies in [2^bits, 2^(bits + 2)): at 2^240 it is past
        // the limit of 10^72, below that it fits the 256 bits.
        if (BitLength(multiplicand) + BitLength(whole) - 2 >= 240) return Decimal::overflow_value(sign);
        product = Multiply(multiplicand, whole);
        if (ReachesLimit(product)) return Decimal::overflow_value(sign);
    }
    if (fraction != 0) {
        Limbs high;
        u128 low = 0;
        DivModPow10(multiplicand, kScale, high, low);
        Add(product, Multiply(high, LimbsOf(fraction)));
        Add(product, LimbsOf(CutFractionProducts(low, fraction))); // where the partial products are cut
        if (ReachesLimit(product)) return Decimal::overflow_value(sign);
    }
    Decimal d;
    SetMagnitude(d.scaled_, product, sign < 0);
    return d;
}

namespace {

u64 LowLimb(const Limbs& m) { return m[0]; }
u64 LowLimb(u128 m) { return static_cast<u64>(m); }

// m = significant * 10^zeros with significant free of trailing zeros: m
// becomes significant, the count of zeros is returned. 19 digits at a time,
// then the zeros of the last nonzero remainder (an odd m has none). m > 0.
template <class Magnitude>
int StripTrailingZeros(Magnitude& m)
{
    int zeros = 0;
    while ((LowLimb(m) & 1) == 0) {
        if constexpr (std::is_same_v<Magnitude, u128>) {
            if (m >> 64 == 0) {
                // One limb left: its zeros at once.
                u64 low = LowLimb(m);
                zeros += StripDecimalZeros(low);
                m = low;
                return zeros;
            }
        }
        Magnitude rest = m;
        u64 r = DivideByPow10(rest, 19);
        if (r != 0) {
            const int more = StripDecimalZeros(r);
            if (more > 0) DivideByPow10(m, more);
            return zeros + more;
        }
        m = rest;
        zeros += 19;
    }
    return zeros;
}

// The same quotient as below for a dividend and a divisor under 2^128 when
// the dividend times the power of ten stays under 2^128; false otherwise.
bool QuotientIn128Bits(const Integer& a, const Integer& b, u128& quotient)
{
    u128 numerator = 0;
    u128 divisor = 0;
    if (!MagnitudeIn128Bits(a, numerator) || !MagnitudeIn128Bits(b, divisor)) return false;
    const int dropped_digits = kScale - kDivisorFractionDigits;
    if (DivideByPow10(divisor, dropped_digits) >= 5 * Pow10u64(dropped_digits - 1)) ++divisor;
    quotient = 0;
    if (divisor == 0) return true;
    u128 denominator = divisor;
    const int zeros = StripTrailingZeros(denominator);
    const bool round_half_away = denominator >= 2 && denominator <= 9;
    if (zeros >= kDivisorFractionDigits) {
        denominator *= Pow10u128(zeros - kDivisorFractionDigits); // at most the divisor
    } else if (__builtin_mul_overflow(numerator, Pow10u128(kDivisorFractionDigits - zeros), &numerator)) {
        return false;
    }
    u128 remainder = 0;
    if (denominator >> 64 == 0) {
        // A one-limb divisor (the common case: a count of periods): two hardware divisions at most.
        const auto d = static_cast<u64>(denominator);
        const auto high = static_cast<u64>(numerator >> 64);
        u64 r = high % d;
        const u64 low_quotient = DivideWide(r, static_cast<u64>(numerator), d, r);
        quotient = (static_cast<u128>(high / d) << 64) | low_quotient;
        remainder = r;
    } else {
        quotient = numerator / denominator;
        remainder = numerator - quotient * denominator;
    }
    if (round_half_away && remainder * 2 >= denominator) ++quotient;
    return true;
}

} // namespace

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (a.is_zero() || b.is_zero()) return Decimal();
    const int sign = a.sign() * b.sign();
    if (a.overflow() || b.overflow()) return Decimal::overflow_value(sign);

    u128 quotient128 = 0;
    if (QuotientIn128Bits(a.scaled_, b.scaled_, quotient128)) {
        Decimal d;
        SetMagnitude(d.scaled_, quotient128, sign < 0);
        return d;
    }

    // The divide rule, first half: the divisor rounded half away from zero at
    // its 29th fraction digit, in units of 10^-29.
    bool exact = false;
    const Limbs divisor = DropDigits(LimbsOf(b.scaled_), kScale - kDivisorFractionDigits,
                                     Decimal::Rounding::HalfAwayFromZero, exact);
    if (divisor.size == 0) return Decimal(); // rounds to a zero divisor

    Limbs significant = divisor;
    const int zeros = StripTrailingZeros(significant);
    // The divide rule, second half: a divisor with a single significant digit
    // other than 1 rounds the quotient half away from zero, any other cuts it.
    const Decimal::Rounding quotient_rounding = significant.size == 1 && significant[0] >= 2 && significant[0] <= 9
                                                    ? Decimal::Rounding::HalfAwayFromZero
                                                    : Decimal::Rounding::TowardZero;

    // quotient * 10^-32 = a / b, so quotient = |a| * 10^29 / divisor, its
    // remainder dropped by quotient_rounding.
    Limbs numerator = LimbsOf(a.scaled_);
    Limbs denominator = significant;
    if (zeros >= 29) {
        MultiplyPow10(denominator, zeros - 29);
    } else {
        MultiplyPow10(numerator, 29 - zeros);
    }
    Limbs quotient;
    Limbs remainder;
    DivMod(numerator, denominator, quotient, remainder);
    if (quotient_rounding == Decimal::Rounding::HalfAwayFromZero) {
        // Half or more of the denominator left over: round up.
        Limbs twice = remainder;
        MultiplyBy(twice, 2);
        if (Compare(twice, denominator) >= 0) Add(quotient, LimbsOf(static_cast<u128>(1)));
    }
    if (quotient.size > 4 || ReachesLimit(quotient)) return Decimal::overflow_value(sign);
    Decimal d;
    SetMagnitude(d.scaled_, quotient, sign < 0);
    return d;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.scaled_ < b.scaled_) return std::strong_ordering::less;
    if (a.scaled_ > b.scaled_) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

std::string MoneyUnitsToPlainString(long long units, int places)
{
    // Works on the magnitude as unsigned so that the most negative value is safe.
    const bool negative = units < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                                  : static_cast<unsigned long long>(units);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof(digits), magnitude).ptr;
    const auto count = static_cast<int>(end - digits);
    // Built right to left: fraction digits, point, whole digits (at least "0"), sign.
    char text[32];
    char* out = text + sizeof(text);
    int next = count - 1;
    for (int i = 0; i < places; ++i) *--out = next >= 0 ? digits[next--] : '0';
    if (places > 0) *--out = '.';
    if (next < 0) *--out = '0';
    while (next >= 0) *--out = digits[next--];
    if (negative) *--out = '-';
    return std::string(out, text + sizeof(text));
}

double MoneyUnitsToDouble(long long units, int places)
{
    constexpr long long kExactLimit = 1LL << 53;
    if (units > -kExactLimit && units < kExactLimit) {
        static constexpr double kPow[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
        // Both operands are exact doubles, so the division rounds correctly.
        return static_cast<double>(units) / kPow[places];
    }
    return Decimal::from_units(units, places).to_double();
}

} // namespace rt
