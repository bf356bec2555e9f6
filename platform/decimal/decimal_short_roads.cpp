// The decimal unit's products and quotients. Operands below 2^128
// (magnitudes below about 3.4 million) take short roads on the compiler's
// 128-bit integers; larger ones the kernel's limbs, with the same results.

#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_detail.h"

#include <type_traits>

namespace rt {

using namespace decimal_detail;

namespace {

using decimal_detail::SetMagnitude;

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

// SetMagnitude for a magnitude below 2^192.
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

// The same products as operator* for a multiplicand and a multiplier under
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
    // sign() and overflow() read in place: they are defined in the kernel.
    const int sign = a.scaled_.sign() * b.scaled_.sign();
    if (ReachesLimit(a.scaled_) || ReachesLimit(b.scaled_)) return Decimal::overflow_value(sign);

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

// The same quotient as operator/ for a dividend and a divisor under 2^128 when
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
    // sign() and overflow() read in place: they are defined in the kernel.
    const int sign = a.scaled_.sign() * b.scaled_.sign();
    if (ReachesLimit(a.scaled_) || ReachesLimit(b.scaled_)) return Decimal::overflow_value(sign);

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

} // namespace rt
