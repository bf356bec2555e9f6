// Reading and writing bound variables: the conversions each kind of
// variable applies to plain decimal text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/binding.h"
#include "platform/runtime/keys.h"

namespace {

struct WholeCase {
    const char* name;
    const char* stored;
    int byte;   // what a BYTE holds afterwards
    int short_; // what a SHORT holds
};

class WholeNumbers : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumbers, CutTowardZeroThenReducedIntoTheType)
{
    const WholeCase& c = GetParam();
    std::uint8_t b = 0;
    std::int16_t s = 0;
    ASSERT_TRUE(rt::Bind(&b).write(c.stored));
    ASSERT_TRUE(rt::Bind(&s).write(c.stored));
    EXPECT_EQ(b, c.byte);
    EXPECT_EQ(s, c.short_);
    EXPECT_EQ(*rt::Bind(&b).read(), std::to_string(c.byte));
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeNumbers,
                         ::testing::Values(WholeCase{"zero", "0", 0, 0}, WholeCase{"top_of_byte", "255", 255, 255},
                                           WholeCase{"past_byte", "256", 0, 256},
                                           WholeCase{"three_hundred", "300", 44, 300},
                                           WholeCase{"minus_one", "-1", 255, -1},
                                           WholeCase{"fraction_cut", "7.9", 7, 7},
                                           WholeCase{"negative_fraction_cut", "-7.9", 249, -7},
                                           WholeCase{"past_short", "32768", 0, -32768},
                                           WholeCase{"far_past_short", "70000", 112, 4464},
                                           WholeCase{"huge", "123456789012345678901234567890", 210, 2770}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Binding, RefusesTextThatIsNotANumber)
{
    std::uint8_t b = 9;
    EXPECT_FALSE(rt::Bind(&b).write("abc"));
    EXPECT_FALSE(rt::Bind(&b).write(""));
    EXPECT_EQ(b, 9);
}

TEST(Binding, RealReadsWithFifteenSignificantDigits)
{
    double d = 0.1 + 0.2;
    EXPECT_EQ(*rt::Bind(&d).read(), "0.3");
    d = -1234.5;
    EXPECT_EQ(*rt::Bind(&d).read(), "-1234.5");
    ASSERT_TRUE(rt::Bind(&d).write("2.675"));
    EXPECT_DOUBLE_EQ(d, 2.675);
    d = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(rt::Bind(&d).read().has_value());
}

TEST(Binding, MoneyRoundsHalfAwayAndRefusesWhatDoesNotFit)
{
    rt::Money11 m;
    rt::Binding b = rt::Bind(&m);
    EXPECT_EQ(b.kind(), rt::ValueKind::Money);
    ASSERT_TRUE(b.write("-0.125"));
    EXPECT_EQ(*b.read(), "-0.13");
    ASSERT_TRUE(b.write("999999999.99"));
    EXPECT_FALSE(b.write("1000000000"));
    EXPECT_EQ(*b.read(), "999999999.99");
    rt::Money13 wide;
    EXPECT_TRUE(rt::Bind(&wide).write("1000000000"));
}

TEST(Binding, FixedTextIsCutAndPadded)
{
    rt::FixedString<4> t;
    rt::Binding b = rt::Bind(&t);
    EXPECT_EQ(b.text_capacity(), 4u);
    ASSERT_TRUE(b.write("abcdef"));
    EXPECT_EQ(*b.read(), "abcd");
    ASSERT_TRUE(b.write("M"));
    EXPECT_EQ(*b.read(), "M   ");
}

TEST(Keys, NamesAndCodes)
{
    EXPECT_EQ(rt::KeyCodeFromName("Shift+Tab"), 265);
    EXPECT_EQ(rt::KeyCodeFromName("enter"), 13);
    EXPECT_EQ(rt::KeyCodeFromName("Ctrl+Alt+A"), 0x200 + 0x400 + 'A');
    EXPECT_EQ(rt::KeyCodeFromName("F5"), 0x74);
    EXPECT_EQ(rt::KeyCodeFromName("Shift+Nope"), std::nullopt);
    EXPECT_EQ(rt::KeyName(265), "Shift+Tab");
    EXPECT_EQ(rt::KeyName(272), "Shift+Shift");
    EXPECT_EQ(rt::KeyName(40), "Down");
}

} // namespace
