// The decimal operations as first written, on Boost's 256-bit integers
// alone: slow but plainly right. The differential test compares the
// runtime's operations with these. Each works on values times 10^32 and
// gives a value times 10^32, an overflow value being +-10^72 exactly.

#include "tests/decimal/reference_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace reference {

namespace {

using Integer = rt::Decimal::Integer;
__extension__ typedef unsigned __int128 u128; // a GCC built-in type

constexpr int kScale = rt::Decimal::kFractionDigits;
constexpr int kLimitDigits = kScale + rt::Decimal::kIntegerDigits;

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

// 10^k for k = 0 .. 19.
constexpr unsigned long long Pow10u64(int k)
{
    unsigned long long p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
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

// q = n / 10^k and r = n % 10^k for n >= 0 and 0 <= k <= 38, through
// divisions by one 64-bit limb.
void DivModPow10(const Integer& n, int k, Integer& q, u128& r)
{
    if (k <= 19) {
        Integer rem;
        boost::multiprecision::divide_qr(n, Integer(Pow10u64(k)), q, rem);
        r = static_cast<unsigned long long>(rem);
        return;
    }
    Integer q1;
    Integer r1;
    Integer r2;
    boost::multiprecision::divide_qr(n, Integer(Pow10u64(19)), q1, r1);
    boost::multiprecision::divide_qr(q1, Integer(Pow10u64(k - 19)), q, r2);
    r = static_cast<u128>(static_cast<unsigned long long>(r2)) * Pow10u64(19)
        + static_cast<unsigned long long>(r1);
}

// n / 10^k cut toward zero, for n >= 0 and any k >= 0.
Integer DivPow10(Integer n, int k)
{
    while (k > 0 && n != 0) {
        int step = k < 19 ? k : 19;
        n /= Pow10u64(step);
        k -= step;
    }
    return k > 0 ? Integer(0) : n;
}

// Number of decimal digits of n >= 0 (0 for 0).
int DigitCount(const Integer& n)
{
    if (n == 0) return 0;
    int bits = static_cast<int>(boost::multiprecision::msb(n)) + 1;
    int guess = (bits * 1233) >> 12;
    return guess - (n < Pow10(guess) ? 1 : 0) + 1;
}

Integer Magnitude(const Integer& n) { return n < 0 ? Integer(-n) : n; }

Integer FromScaled(const Integer& scaled)
{
    if (Magnitude(scaled) >= Limit()) return scaled < 0 ? Integer(-Limit()) : Limit();
    return scaled;
}

Integer OverflowValue(int sign) { return sign < 0 ? Integer(-Limit()) : Limit(); }

bool IsOverflow(const Integer& scaled) { return Magnitude(scaled) >= Limit(); }

int Sign(const Integer& scaled) { return scaled.sign(); }

} // namespace

std::optional<long long> RoundedUnits(const Integer& scaled_, int places)
{
    if (IsOverflow(scaled_) || places < 0 || places > kScale) return std::nullopt;
    const int dropped = kScale - places;
    Integer q;
    u128 r = 0;
    DivModPow10(Magnitude(scaled_), dropped, q, r);
    if (dropped > 0 && r >= 5 * Pow10u128(dropped - 1)) ++q;
    // A long long holds -2^63 but not 2^63.
    const Integer most = Sign(scaled_) < 0 ? Integer(1) << 63 : Integer(std::numeric_limits<long long>::max());
    if (q > most) return std::nullopt;
    const Integer units = Sign(scaled_) < 0 ? Integer(-q) : q;
    return static_cast<long long>(units);
}

Integer FromDouble(double value)
{
    if (std::isnan(value)) return OverflowValue(1);
    if (value == 0.0) return 0;
    const int sign = value < 0 ? -1 : 1;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e40) return OverflowValue(sign); // infinity included
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent
    const Integer mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    const int shift = exponent - 53; // magnitude = mantissa * 2^shift exactly
    // The magnitude times 10^15, rounded half away from zero to a whole number.
    Integer y;
    if (shift >= 0) {
        y = (mantissa << shift) * Pow10(15);
    } else if (-shift < 110) { // below that the product is less than half
        const Integer product = mantissa * Pow10(15);
        y = product >> -shift;
        if (product - (y << -shift) >= Integer(1) << (-shift - 1)) ++y;
    }
    // Then to 15 significant digits.
    const int digits = DigitCount(y);
    if (digits > 15) {
        const Integer& unit = Pow10(digits - 15);
        Integer q = y / unit;
        if ((y - q * unit) * 2 >= unit) ++q;
        y = q * unit;
    }
    const Integer scaled = y * Pow10(kScale - 15);
    return FromScaled(sign < 0 ? Integer(-scaled) : scaled);
}

std::optional<long long> RoundedUnitsOfDouble(double value, int places)
{
    return RoundedUnits(FromDouble(value), places);
}

double ToDouble(const Integer& scaled_)
{
    if (IsOverflow(scaled_)) {
        return Sign(scaled_) < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (scaled_ == 0) return 0.0;
    const Integer n = Magnitude(scaled_);
    const int digits = DigitCount(n);
    unsigned long long top = 0;
    int exponent10 = -kScale;
    if (digits > 16) {
        top = static_cast<unsigned long long>(DivPow10(n, digits - 16));
        exponent10 += digits - 16;
    } else {
        top = static_cast<unsigned long long>(n);
    }
    while (top % 10 == 0) {
        top /= 10;
        ++exponent10;
    }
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
    return Sign(scaled_) < 0 ? -result : result;
}

namespace {

// Keeps `places` fraction digits; the dropped part rounds half away from
// zero or is cut.
Integer KeepPlaces(const Integer& scaled_, int places, bool round_half_away)
{
    if (places >= kScale || IsOverflow(scaled_) || scaled_ == 0) return scaled_;
    if (places < 0) places = 0;
    const int dropped = kScale - places;
    Integer q;
    u128 r = 0;
    DivModPow10(Magnitude(scaled_), dropped, q, r);
    if (round_half_away && r >= 5 * Pow10u128(dropped - 1)) ++q;
    Integer scaled = q * Pow10(dropped);
    return FromScaled(Sign(scaled_) < 0 ? Integer(-scaled) : scaled);
}

} // namespace

Integer RoundHalfAway(const Integer& scaled, int places) { return KeepPlaces(scaled, places, true); }

Integer CutTowardZero(const Integer& scaled, int places) { return KeepPlaces(scaled, places, false); }

Integer Multiply(const Integer& a, const Integer& b)
{
    if (a == 0 || b == 0) return 0;
    const int sign = Sign(a) * Sign(b);
    if (IsOverflow(a) || IsOverflow(b)) return OverflowValue(sign);

    const Integer multiplicand = Magnitude(a);
    Integer whole;
    u128 fraction = 0;
    DivModPow10(Magnitude(b), kScale, whole, fraction);

    // Integer digits of the multiplier: their partial products are exact.
    Integer product = 0;
    if (whole != 0) {
        // The product lies in [2^bits, 2^(bits + 2)): at 2^240 it is past
        // the limit of 10^72, below that it fits the 256 bits.
        const auto bits = boost::multiprecision::msb(multiplicand) + boost::multiprecision::msb(whole);
        if (bits >= 240) return OverflowValue(sign);
        product = multiplicand * whole;
        if (product >= Limit()) return OverflowValue(sign);
    }

    // Fraction digits: each partial product cut toward zero below the 32nd
    // fraction digit before it is added. Digit k (k = 1 .. 32 after the
    // point) contributes multiplicand * digit / 10^k.
    constexpr u128 kHalf = Pow10u128(16);
    unsigned long long halves[2] = {static_cast<unsigned long long>(fraction % kHalf),  // digits 17..32
                                    static_cast<unsigned long long>(fraction / kHalf)}; // digits 1..16
    for (int half = 0; half < 2; ++half) {
        unsigned long long rest = halves[half];
        int position = half == 0 ? kScale : kScale - 16;
        while (rest != 0) {
            const unsigned digit = static_cast<unsigned>(rest % 10);
            rest /= 10;
            if (digit != 0) product += DivPow10(multiplicand * digit, position);
            --position;
        }
    }
    return FromScaled(sign < 0 ? Integer(-product) : product);
}

Integer Divide(const Integer& a, const Integer& b)
{
    if (a == 0 || b == 0) return 0;
    const int sign = Sign(a) * Sign(b);
    if (IsOverflow(a) || IsOverflow(b)) return OverflowValue(sign);

    // The divisor rounded half away from zero at its 29th fraction digit, in
    // units of 10^-29.
    Integer divisor;
    u128 dropped = 0;
    DivModPow10(Magnitude(b), kScale - 29, divisor, dropped);
    if (dropped >= 500) ++divisor;
    if (divisor == 0) return 0; // rounds to a zero divisor

    // divisor = significant * 10^zeros, significant without trailing zeros.
    // 10^zeros divides the divisor, so 2^zeros does: zeros is at most the
    // number of trailing zero bits.
    Integer significant = divisor;
    int zeros = 0;
    const int binary_zeros = static_cast<int>(boost::multiprecision::lsb(divisor));
    if (binary_zeros > 0) {
        const int most = binary_zeros < 38 ? binary_zeros : 38;
        Integer q;
        u128 r = 0;
        DivModPow10(divisor, most, q, r);
        if (r == 0) {
            zeros = most;
            significant = std::move(q);
            // Only when the divisor had 38 or more zeros can more remain.
            while (zeros < 69 && significant % 10U == 0) {
                significant /= 10U;
                ++zeros;
            }
        } else {
            // 10^z divides the divisor exactly when it divides r (z < most).
            while (r % 10 == 0) {
                r /= 10;
                ++zeros;
            }
            if (zeros > 0) {
                u128 unused = 0;
                DivModPow10(divisor, zeros, significant, unused);
            }
        }
    }
    const bool round_quotient = significant >= 2 && significant <= 9;

    // quotient * 10^-32 = a / b, so quotient = |a| * 10^29 / divisor.
    const Integer dividend = Magnitude(a);
    Integer quotient;
    bool round_up = false;
    if (zeros >= 29) {
        const Integer denominator = significant * Pow10(zeros - 29);
        Integer remainder;
        boost::multiprecision::divide_qr(dividend, denominator, quotient, remainder);
        round_up = round_quotient && remainder * 2 >= denominator;
    } else {
        const int shift = 29 - zeros;
        const auto bits = boost::multiprecision::msb(dividend) + 1 + static_cast<unsigned>(shift) * 4;
        if (bits <= 254) {
            const Integer numerator = dividend * Pow10(shift);
            Integer remainder;
            boost::multiprecision::divide_qr(numerator, significant, quotient, remainder);
            round_up = round_quotient && remainder * 2 >= significant;
        } else {
            // dividend * 10^shift would not fit: long division, one decimal
            // digit of the quotient at a time (every remainder stays below
            // the divisor, so ten times it fits).
            Integer remainder;
            boost::multiprecision::divide_qr(dividend, significant, quotient, remainder);
            if (quotient >= Limit() / Pow10(shift)) return OverflowValue(sign);
            for (int digit = 0; digit < shift; ++digit) {
                Integer next;
                boost::multiprecision::divide_qr(Integer(remainder * 10U), significant, next, remainder);
                quotient = quotient * 10U + next;
            }
            round_up = round_quotient && remainder * 2 >= significant;
        }
    }
    if (round_up) ++quotient;
    return FromScaled(sign < 0 ? Integer(-quotient) : quotient);
}

} // namespace reference
