// The money helpers: a per cent of an amount and a double to whole units,
// each with its named rounding.

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "platform/decimal/money_ops.h"

namespace {

using rt::Decimal;
using WideMoney = rt::Money<18>;

WideMoney Amount(const char* text) { return WideMoney::from_decimal(*Decimal::parse(text)); }

// Each row names its case, and that name is streamed into the failure message so a mismatch points
// at the row.
TEST(PercentOf, RoundsTheExactProductHalfAwayFromZero)
{
    struct Case {
        const char* name;
        const char* amount;
        double percent;
        const char* expected;
    };
    // Worked rows: 200000.25 x 18 / 100 = 36000.045, an exact half cent that goes away from zero
    // to 36000.05. 100.10 x -45 % = -45.045 goes to -45.05. 0.02 x 18 % = 0.0036 goes to 0.00.
    // 9999999999999999.99 x 45 % = 4499999999999999.9955 rounds up to 4500000000000000.00, while
    // 1000 % of it is near 10^17 and overflows.
    const Case cases[] = {
        {"a half cent rounds up, where the double product lies below it", "200000.25", 18, "36000.05"},
        {"a negative half cent rounds down", "-200000.25", 18, "-36000.05"},
        {"below a half cent rounds down", "0.02", 18, "0.00"},
        {"a whole product stays", "142100.00", 41, "58261.00"},
        {"zero per cent", "12345.67", 0, "0.00"},
        {"a negative rate", "100.10", -45, "-45.05"},
        {"a fraction of a per cent goes through Decimal", "1000.00", 12.5, "125.00"},
        {"a rate above 1000 goes through Decimal", "1.00", 1500, "15.00"},
        {"the largest amount at 45 per cent", "9999999999999999.99", 45, "4500000000000000.00"},
        {"1000 per cent of the largest amount does not fit", "9999999999999999.99", 1000, "overflow"},
        {"-1000 per cent of the largest amount does not fit", "9999999999999999.99", -1000, "overflow"},
        {"an overflow amount stays one", "10000000000000000.00", 18, "overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::percent_of_round_half_away(Amount(c.amount), c.percent).to_plain_string(), c.expected) << c.name;
    }
    // The plain string reads "overflow" for either sign, so sign() is what shows that a negative
    // overflow stays negative.
    EXPECT_EQ(rt::percent_of_round_half_away(Amount("-9999999999999999.99"), 1000).sign(), -1);
}

// The integer road gives what the Decimal road gives, for every whole rate.
TEST(PercentOf, WholeRatesMatchTheDecimalRoad)
{
    // The fixed seed makes the 20000 draws the same on every run.
    std::mt19937_64 random(21);
    std::uniform_int_distribution<long long> units(-999999999999999999LL, 999999999999999999LL);
    for (int i = 0; i < 20000; ++i) {
        // Every third amount is cut to below 10^8 units so that small amounts are well covered.
        // The rest span up to 18 digits, the width of WideMoney.
        const WideMoney amount = WideMoney::from_units(i % 3 == 0 ? units(random) % 100000000 : units(random));
        // random() % 201 gives 0..200, so the rate is a whole number from -100 to 100.
        const auto percent = static_cast<double>(static_cast<int>(random() % 201) - 100);
        // The reference takes the Decimal road: the full Decimal product is converted back by
        // from_decimal.
        const WideMoney expected =
            WideMoney::from_decimal(amount.to_decimal() * (Decimal::from_double(percent) * rt::PerCent()));
        ASSERT_EQ(rt::percent_of_round_half_away(amount, percent), expected)
            << amount.to_plain_string() << " x " << percent << " %";
    }
}

TEST(WholeUnits, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    // 2.5 goes to 3.00 and -0.5 to -1.00, both away from zero. As its name says,
    // 0.49999999999999994 is first taken to 15 digits, which gives 0.500000000000000, and that
    // rounds to 1.00. 1e16 whole units is already past the largest amount, 9999999999999999.99.
    const Case cases[] = {
        {"a half rounds up", 2.5, "3.00"},
        {"a negative half rounds down", -0.5, "-1.00"},
        {"below a half rounds down", 44.49, "44.00"},
        {"a double just below a half, taken to 15 digits first", 0.49999999999999994, "1.00"},
        {"zero", 0.0, "0.00"},
        {"10^16 whole units do not fit", 1e16, "overflow"},
        {"beyond the amount", 1e300, "overflow"},
        {"infinity", -std::numeric_limits<double>::infinity(), "overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::whole_units_round_half_away<WideMoney>(c.value).to_plain_string(), c.expected) << c.name;
    }
    // A negative overflow keeps sign -1, just as percent_of does.
    EXPECT_EQ(rt::whole_units_round_half_away<WideMoney>(-1e300).sign(), -1);
    // A narrower Money type rounds too: 135.35 gives 135.00.
    EXPECT_EQ(rt::whole_units_round_half_away<rt::Money11>(135.35).to_plain_string(), "135.00");
}

} // namespace
