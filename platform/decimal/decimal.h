#pragma once
// Fixed-point decimal arithmetic of the runtime.
//
// Decimal is the work value: a signed number with exactly 32 fraction digits
// and up to 40 integer digits. Money<Digits, Places> is a stored amount: at
// most Digits digits, Places of them after the point (Money11 holds up to
// 999,999,999.99).
//
// What this unit does:
//   - sums and differences are exact;
//   - a product keeps 32 fraction digits, each partial product (the left
//     operand times one digit of the right operand) cut toward zero below
//     the 32nd fraction digit before it is added;
//   - a quotient keeps 32 fraction digits: the divisor is first rounded half
//     away from zero at its 29th fraction digit; when it then has a single
//     significant digit other than 1 (7, 20, 300, 0.5) the quotient is rounded
//     half away from zero at the 32nd digit, otherwise (powers of ten
//     included) it is cut toward zero there; a divisor of 0 gives 0;
//   - storing into a Money rounds half away from zero at its last place;
//   - a double becomes a Decimal by rounding it half away from zero to 15
//     digits after the point and then to 15 significant digits; a Decimal
//     becomes a double from its first 16 significant digits, the rest cut
//     toward zero.
// What it does not do: no implicit conversion from or to double or integer
// (use the named from_/to_ functions), no formatting with pictures.
//
// Representation: the Decimal -1234.5 is held as the integer
// -123450000000000000000000000000000000 (the value times 10^32) in a 256-bit
// Boost.Multiprecision integer; nothing allocates. The operations work on
// its magnitude as 64-bit limbs: 1234.5 * 0.8 splits the multiplier
// 80000000000000000000000000000000 (0.8 times 10^32) into its whole part 0
// and its 32 fraction digits, and only the digit 8 gives a partial product,
// 1234.5 * 8 / 10 cut toward zero at the 32nd place: 987.6. Powers of ten
// divide by precomputed reciprocals, other one-limb divisors by the
// processor's 128/64-bit division, wider divisors by Knuth's algorithm D.
// Operands below 2^128 (magnitudes below about 3.4 million) take shorter
// roads on the compiler's 128-bit integers, with the same results.
//
// Overflow. A result whose magnitude reaches 10^40 cannot be held; it becomes
// an overflow value instead of wrapping or losing digits. An overflow value
// keeps the sign of the true result, orders like an infinity (below or above
// every ordinary value), turns every sum, difference, product or quotient it
// takes part in into an overflow value (a zero product or a division by zero
// still gives 0), converts to a double as +-infinity, and prints as
// "overflow". An infinite or NaN double converts to an overflow value (NaN
// with a positive sign).
//
// A Money that cannot hold a stored value (Money11: magnitude 1,000,000,000.00
// or more after rounding) is an overflow amount with the same rules: overflow()
// is true, to_plain_string() gives "overflow", to_decimal() gives an overflow
// Decimal with its sign, to_double() gives +-infinity, units() gives
// +-10^Digits (one beyond the largest amount) and comparisons order it beyond
// every ordinary amount of its sign. Copying into a wider Money keeps the
// overflow state; copying into a narrower one (explicit) overflows when the
// value does not fit.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/multiprecision/cpp_int.hpp>

namespace rt {

class Decimal {
public:
    static constexpr int kFractionDigits = 32;
    static constexpr int kIntegerDigits = 40;
    // The value times 10^32.
    using Integer = boost::multiprecision::int256_t;

    // 0.
    Decimal() = default;

    static Decimal from_int(long long value);
    // units / 10^places, exact (places 0 to 32).
    static Decimal from_units(long long units, int places);
    // Plain decimal text: optional sign, digits, optional point and digits
    // ("-1234.5", "20000", "0.005", ".5", "+7."). Exact: more than 32 fraction
    // digits are accepted only when the extra ones are zeros. Anything else
    // (blanks, exponents, grouping, more than 40 integer digits) is nullopt.
    static std::optional<Decimal> parse(std::string_view plain);
    // Rounded half away from zero to 15 digits after the point, then to 15
    // significant digits. Example: 36000.045 (held as 36000.04499999999825...)
    // becomes exactly 36000.045.
    static Decimal from_double(double value);
    // An overflow value with the sign of `sign` (negative when below 0).
    static Decimal overflow_value(int sign);

    // The first 16 significant digits, the rest cut toward zero, then the
    // nearest double. Overflow gives +-infinity.
    double to_double() const;
    // "-1234.5", "20000", "0.005", "0"; no trailing fraction zeros, no
    // grouping; "overflow" for an overflow value.
    std::string to_plain_string() const;

    bool overflow() const;
    bool is_zero() const { return scaled_ == 0; }
    // -1, 0 or 1.
    int sign() const;

    // What happens to the digits a rounding drops.
    enum class Rounding {
        // A dropped part of one half or more moves the kept digits away from
        // zero: 2.345 -> 2.35, -2.345 -> -2.35.
        HalfAwayFromZero,
        // The dropped part goes: 2.349 -> 2.34, -2.349 -> -2.34.
        TowardZero,
    };
    // Keeps `places` fraction digits (0 to 32), the rest dropped by `mode`.
    Decimal rounded(int places, Rounding mode) const;
    Decimal round_half_away(int places) const { return rounded(places, Rounding::HalfAwayFromZero); }
    Decimal cut_toward_zero(int places) const { return rounded(places, Rounding::TowardZero); }

    // The value times 10^places as an integer when it is a whole number of
    // such units and fits a long long (-2^63 to 2^63-1); nullopt otherwise
    // (overflow included).
    std::optional<long long> units_at(int places) const;
    // The value rounded half away from zero at `places` (0 to 32), times
    // 10^places, when that fits a long long (-2^63 to 2^63-1); nullopt
    // otherwise.
    std::optional<long long> rounded_units(int places) const;
    // Decimal::from_double(value).rounded_units(places) in one step, for
    // every double and places 0 to 32 (short roads for places up to 15 and
    // magnitudes below 2^52).
    static std::optional<long long> rounded_units_of_double(double value, int places);

    // The value times 10^32 (meaningful only when !overflow()).
    const Integer& scaled() const { return scaled_; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    // a is the multiplicand, b the multiplier whose digits form the partial
    // products.
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return a.scaled_ == b.scaled_; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    static Decimal from_scaled(Integer scaled); // applies the overflow limit
    Integer scaled_ = 0; // overflow values are held as +-10^72 exactly
};

// Money<Digits, Places>: the value times 10^Places in a long long ("cents" for
// two places). Example: Money11 -1234.50 holds units() == -123450.
// Money<18> (up to 9,999,999,999,999,999.99) serves as a wide working amount.
template <int Digits, int Places = 2>
class Money {
    static_assert(Places >= 0 && Places <= 4, "Money keeps 0 to 4 places");
    static_assert(Digits > Places && Digits <= 18, "Money holds up to 18 digits");

public:
    static constexpr int kDigits = Digits;
    static constexpr int kPlaces = Places;

    // 0.00
    Money() = default;
    // Widening copy: keeps the value, or the overflow state.
    template <int OtherDigits>
        requires(OtherDigits <= Digits)
    Money(const Money<OtherDigits, Places>& other) // NOLINT: widening is lossless
        : units_(other.overflow() ? other.sign() * limit() : other.units())
    {
    }
    // Narrowing copy: overflows when the value does not fit.
    template <int OtherDigits>
        requires(OtherDigits > Digits)
    explicit Money(const Money<OtherDigits, Places>& other)
        : units_(other.overflow() ? other.sign() * limit() : checked(other.units()))
    {
    }

    // Rounded half away from zero at the last place; overflow when it does not fit.
    static Money from_decimal(const Decimal& value)
    {
        Money m;
        if (value.overflow()) {
            m.units_ = value.sign() * limit();
            return m;
        }
        std::optional<long long> units = value.rounded_units(Places);
        m.units_ = units ? checked(*units) : value.sign() * limit();
        return m;
    }
    // The double as a Decimal (Decimal::from_double), then stored as above.
    static Money from_double(double value)
    {
        std::optional<long long> units = Decimal::rounded_units_of_double(value, Places);
        if (!units) return from_decimal(Decimal::from_double(value));
        Money m;
        m.units_ = checked(*units);
        return m;
    }
    // units / 10^Places; overflow when |units| >= 10^Digits.
    static Money from_units(long long units)
    {
        Money m;
        m.units_ = checked(units);
        return m;
    }

    Decimal to_decimal() const
    {
        return overflow() ? Decimal::overflow_value(sign()) : Decimal::from_units(units_, Places);
    }
    // Nearest double (a Money has at most 18 digits; the first 16 count).
    double to_double() const;
    // "-1234.50": always Places fraction digits, no grouping; "overflow".
    std::string to_plain_string() const;
    // The value times 10^Places; +-10^Digits for an overflow amount.
    long long units() const { return units_; }
    bool overflow() const { return units_ >= limit() || units_ <= -limit(); }
    int sign() const { return (units_ > 0) - (units_ < 0); }
    bool is_zero() const { return units_ == 0; }

    friend bool operator==(const Money& a, const Money& b) { return a.units_ == b.units_; }
    friend std::strong_ordering operator<=>(const Money& a, const Money& b) { return a.units_ <=> b.units_; }

    // Exact sums, differences and products with a whole number, in this
    // amount's size (widen first to keep more digits): a result that does
    // not fit, or any operation on an overflow amount (times 0 included),
    // gives an overflow amount, with the sign of the true result (of the
    // left operand when two overflow amounts of opposite signs meet, and of
    // the overflow amount times 0).
    Money operator-() const
    {
        Money m;
        m.units_ = -units_;
        return m;
    }
    friend Money operator+(const Money& a, const Money& b)
    {
        if (a.overflow()) return a;
        if (b.overflow()) return b;
        return from_units(a.units_ + b.units_); // below 2 * 10^18: no wrap
    }
    friend Money operator-(const Money& a, const Money& b)
    {
        if (a.overflow()) return a;
        if (b.overflow()) return -b;
        return from_units(a.units_ - b.units_);
    }
    friend Money operator*(const Money& a, long long factor)
    {
        const int factor_sign = (factor > 0) - (factor < 0);
        long long product = 0;
        if (a.overflow() || __builtin_mul_overflow(a.units_, factor, &product)) {
            // An overflow amount times 0 is one too, with its own sign.
            Money m;
            m.units_ = a.sign() * (factor_sign < 0 ? -1 : 1) * limit();
            return m;
        }
        return from_units(product);
    }
    Money& operator+=(const Money& b) { return *this = *this + b; }
    Money& operator-=(const Money& b) { return *this = *this - b; }

private:
    static constexpr long long limit()
    {
        long long p = 1;
        for (int i = 0; i < Digits; ++i) p *= 10;
        return p;
    }
    static constexpr long long checked(long long units)
    {
        if (units >= limit()) return limit();
        if (units <= -limit()) return -limit();
        return units;
    }
    long long units_ = 0;
};

using Money11 = Money<11>;
using Money13 = Money<13>;

// Shared by the Money templates: text and double of units / 10^places.
std::string MoneyUnitsToPlainString(long long units, int places);
double MoneyUnitsToDouble(long long units, int places);

template <int Digits, int Places>
double Money<Digits, Places>::to_double() const
{
    if (overflow()) return to_decimal().to_double();
    return MoneyUnitsToDouble(units_, Places);
}

template <int Digits, int Places>
std::string Money<Digits, Places>::to_plain_string() const
{
    if (overflow()) return "overflow";
    return MoneyUnitsToPlainString(units_, Places);
}

// No hidden doubles: both types are built from a double only by name.
static_assert(!std::is_convertible_v<double, Decimal>);
static_assert(!std::is_constructible_v<Decimal, double>);
static_assert(!std::is_convertible_v<double, Money11>);
static_assert(!std::is_constructible_v<Money11, double>);
static_assert(!std::is_convertible_v<Decimal, double>);
static_assert(!std::is_convertible_v<Money11, double>);
static_assert(std::is_convertible_v<Money11, Money13>);
static_assert(!std::is_convertible_v<Money13, Money11>);

} // namespace rt
