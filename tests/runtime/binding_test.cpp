// Reading and writing bound variables: the conversions each kind of
// variable applies to plain decimal text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/runtime/binding.h"
#include "platform/runtime/keys.h"

namespace {

// The instantiation's name generator turns name into the test name, so each must be a unique valid
// identifier.
struct WholeCase {
    const char* name;
    const char* stored;
    std::optional<int> byte;   // what a BYTE holds afterwards; nullopt: refused
    std::optional<int> short_; // what a SHORT holds; nullopt: refused
};

class WholeNumbers : public ::testing::TestWithParam<WholeCase> {};

// A refused store leaves the variable as it was (here 9).
TEST_P(WholeNumbers, CutTowardZeroAndRefusedOutsideTheType)
{
    const WholeCase& c = GetParam();
    std::uint8_t b = 9;
    std::int16_t s = 9;
    EXPECT_EQ(rt::Bind(&b).write(c.stored), c.byte.has_value());
    EXPECT_EQ(rt::Bind(&s).write(c.stored), c.short_.has_value());
    EXPECT_EQ(b, c.byte.value_or(9));
    EXPECT_EQ(s, c.short_.value_or(9));
    // A BYTE reads back as the decimal text of what it holds: "7.9" cuts to 7 and reads "7", and a
    // refused case reads "9".
    EXPECT_EQ(*rt::Bind(&b).read(), std::to_string(c.byte.value_or(9)));
}

// An empty optional, named so that refused entries stand out in the table.
constexpr std::optional<int> kRefused;

// The fraction is cut toward zero before the range check. "-7.9" becomes -7, which fits a SHORT
// but not a BYTE. "-0.5" becomes 0, which even the BYTE takes.
INSTANTIATE_TEST_SUITE_P(Cases, WholeNumbers,
                         ::testing::Values(WholeCase{"zero", "0", 0, 0}, WholeCase{"top_of_byte", "255", 255, 255},
                                           WholeCase{"past_byte", "256", kRefused, 256},
                                           WholeCase{"three_hundred", "300", kRefused, 300},
                                           WholeCase{"minus_one", "-1", kRefused, -1},
                                           WholeCase{"fraction_cut", "7.9", 7, 7},
                                           WholeCase{"negative_fraction_cut", "-7.9", kRefused, -7},
                                           WholeCase{"small_negative_fraction_cut_to_zero", "-0.5", 0, 0},
                                           WholeCase{"bottom_of_short", "-32768", kRefused, -32768},
                                           WholeCase{"past_short", "32768", kRefused, kRefused},
                                           WholeCase{"far_past_short", "70000", kRefused, kRefused},
                                           WholeCase{"huge", "123456789012345678901234567890", kRefused, kRefused}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Binding, LongHoldsItsWholeRangeAndNoMore)
{
    std::int32_t l = 5;
    EXPECT_TRUE(rt::Bind(&l).write("-2147483648"));
    EXPECT_EQ(l, INT32_MIN);
    EXPECT_TRUE(rt::Bind(&l).write("2147483647"));
    EXPECT_EQ(l, INT32_MAX);
    // One past INT32_MAX is refused, and l keeps the value from the previous write.
    EXPECT_FALSE(rt::Bind(&l).write("2147483648"));
    EXPECT_EQ(l, INT32_MAX);
}

TEST(Binding, RefusesTextThatIsNotANumber)
{
    std::uint8_t b = 9;
    EXPECT_FALSE(rt::Bind(&b).write("abc"));
    // Empty text counts as not a number.
    EXPECT_FALSE(rt::Bind(&b).write(""));
    EXPECT_EQ(b, 9);
}

TEST(Binding, RealReadsWithFifteenSignificantDigits)
{
    // The sum is 0.30000000000000004, which reads "0.3" at fifteen significant digits. Infinity
    // has no text, so read gives nullopt.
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
    // Half rounds away from zero, so -0.125 becomes -0.13, not -0.12.
    ASSERT_TRUE(b.write("-0.125"));
    EXPECT_EQ(*b.read(), "-0.13");
    ASSERT_TRUE(b.write("999999999.99"));
    // Past Money11's top of 999999999.99 the write is refused and the held value stays. The wider
    // Money13 takes the same text.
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
    // With a capacity of 4, "abcdef" is cut to "abcd" and "M" is padded with three blanks.
    ASSERT_TRUE(b.write("abcdef"));
    EXPECT_EQ(*b.read(), "abcd");
    ASSERT_TRUE(b.write("M"));
    EXPECT_EQ(*b.read(), "M   ");
}

// Characters, not bytes: "é" is two bytes of UTF-8 but one character.
TEST(Binding, FixedTextCountsCharacters)
{
    struct Case {
        const char* written;
        const char* held;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},                      // 4 characters fill it
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9 "},           // 3 characters and a blank
        {"caf\xC3\xA9 au lait", "caf\xC3\xA9"},              // cut after 4 characters
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}, // euro signs
        {"ab\xC3", "ab\xC3 "},                                 // a stray byte is a character
    };
    for (const Case& c : cases) {
        rt::FixedString<4> t;
        t = c.written;
        EXPECT_EQ(t.view(), c.held) << c.written;
        EXPECT_EQ(*rt::Bind(&t).read(), c.held) << c.written;
    }
    // The capacity counts characters, so 255 two-byte characters (510 bytes) fill it and the
    // trailing "x" is cut off.
    rt::FixedString<255> header;
    std::string accented;
    for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
    header = accented + "x";
    EXPECT_EQ(header.trimmed(), accented);
}

TEST(Keys, NamesAndCodes)
{
    // Names and codes go both ways: 265 comes from "Shift+Tab" and names it. An unknown key after
    // a modifier gives nullopt, and Ctrl and Alt add 0x200 and 0x400 to the key.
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
