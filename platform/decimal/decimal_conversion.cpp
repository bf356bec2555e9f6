// The decimal unit's conversions: plain text and doubles to and from
// Decimal, and the text and double of Money units.

#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_detail.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {

using namespace decimal_detail;

namespace {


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
    if (ReachesLimit(scaled_)) { // overflow(), read in place
        return scaled_.sign() < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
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
    return scaled_.sign() < 0 ? -result : result;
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
