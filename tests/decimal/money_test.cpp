// Money amounts: representation, copies between sizes, overflow state.

#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "platform/decimal/decimal.h"

namespace {

using rt::Decimal;
using rt::Money11;
using rt::Money13;

// Neither type is built from a double or turns into one without a name.
static_assert(!std::is_constructible_v<Decimal, double>);
// Construction from floating point is not allowed even explicitly; from_double must be called by
// name.
static_assert(!std::is_constructible_v<Money11, double>);
static_assert(!std::is_constructible_v<Money13, float>);
// Money13 does not convert implicitly to double; to_double is the way out.
static_assert(!std::is_convertible_v<Money13, double>);

// The text must parse, because the optional is dereferenced unchecked.
Decimal D(const char* text) { return *Decimal::parse(text); }

TEST(Money, StartsAtZeroAndHoldsCents)
{
    EXPECT_EQ(Money11().to_plain_string(), "0.00");
    // Two places: -1234.5 is held as -123450 units.
    const Money11 m = Money11::from_decimal(D("-1234.5"));
    EXPECT_EQ(m.units(), -123450);
    EXPECT_EQ(m.to_plain_string(), "-1234.50");
    EXPECT_EQ(Money11::from_units(-5).to_plain_string(), "-0.05");
    EXPECT_EQ(m.to_decimal(), D("-1234.5"));
    EXPECT_EQ(m.to_double(), -1234.5);
    EXPECT_FALSE(m.overflow());
}

TEST(Money, OverflowStateIsKeptAndShown)
{
    // One unit past 999999999.99. It becomes an overflow amount, yet units() still reports the
    // units it was given.
    const Money11 big = Money11::from_decimal(D("1000000000.00"));
    EXPECT_TRUE(big.overflow());
    EXPECT_EQ(big.to_plain_string(), "overflow");
    EXPECT_EQ(big.units(), 100000000000LL);
    EXPECT_TRUE(big.to_decimal().overflow());
    EXPECT_EQ(big.to_double(), std::numeric_limits<double>::infinity());
    // An overflow amount orders beyond every in-range amount of its sign.
    EXPECT_GT(big, Money11::from_decimal(D("999999999.99")));

    const Money11 negative = Money11::from_double(-2e12);
    EXPECT_TRUE(negative.overflow());
    EXPECT_LT(negative, Money11::from_decimal(D("-999999999.99")));
    EXPECT_EQ(negative.to_double(), -std::numeric_limits<double>::infinity());

    // Arithmetic on an overflowing amount stays overflowing.
    EXPECT_TRUE(Money11::from_decimal(big.to_decimal() - D("5")).overflow());
    EXPECT_TRUE(Money11::from_units(100000000000LL).overflow());
}

TEST(Money, CopiesBetweenSizes)
{
    // Widening keeps the value, and an overflow amount stays overflow with its sign.
    const Money13 wide = Money11::from_decimal(D("999999999.99"));
    EXPECT_EQ(wide.to_plain_string(), "999999999.99");

    const Money13 widened_overflow = Money11::from_decimal(D("-1000000000"));
    EXPECT_TRUE(widened_overflow.overflow());
    EXPECT_EQ(widened_overflow.sign(), -1);
    EXPECT_EQ(widened_overflow.to_plain_string(), "overflow");

    const Money13 large = Money13::from_decimal(D("12345678901.23"));
    // 12345678901.23 is beyond Money11's range, so narrowing to Money11 yields overflow.
    EXPECT_TRUE(Money11(large).overflow());
    EXPECT_EQ(Money11(Money13::from_decimal(D("-42.10"))).to_plain_string(), "-42.10");
}

TEST(Money, ExactArithmeticInItsOwnSize)
{
    using Wide = rt::Money<18>;
    // rt::Money<18> holds the sum of two Money11 maxima (1999999999.98); narrowing that sum back
    // to Money11 overflows.
    const Wide sum = Wide(Money11::from_decimal(D("999999999.99"))) + Money11::from_decimal(D("999999999.99"));
    EXPECT_EQ(sum.to_plain_string(), "1999999999.98");
    EXPECT_TRUE(Money11(sum).overflow());
    EXPECT_EQ((sum - sum).to_plain_string(), "0.00");
    // -123.45 times 366 is -45182.70 exactly.
    EXPECT_EQ((Money11::from_units(-12345) * 366).to_plain_string(), "-45182.70");

    // Sums in the narrow size overflow instead of wrapping.
    const Money11 narrow = Money11::from_decimal(D("999999999.99")) + Money11::from_units(1);
    EXPECT_TRUE(narrow.overflow());
    EXPECT_TRUE((Money11::from_decimal(D("600000000")) * 2).overflow());
    // 999999999999999999 units times 10^6 exceeds Money<18>.
    EXPECT_TRUE((Wide::from_units(999999999999999999LL) * 1000000).overflow());

    // An overflow amount stays one whatever is added to it.
    const Money11 over = Money11::from_decimal(D("-2000000000"));
    EXPECT_TRUE((over + Money11::from_decimal(D("999999999.99"))).overflow());
    EXPECT_EQ((over + Money11::from_units(5)).sign(), -1);
    EXPECT_EQ((Money11::from_units(5) - over).sign(), 1);
}

} // namespace
