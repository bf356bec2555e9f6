// Display pictures: reading picture texts, formatting values for display and
// reading typed text back. One row per case; the expected texts are worked
// out by hand from the picture rules in picture.h.

#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rt::Picture;

// Parses a picture text that the test expects to be valid. A failed parse is recorded as a
// non-fatal failure naming the text, and the helper then returns the picture parsed from "s1" so
// the calling test runs on instead of reading an empty optional.
Picture P(const char* text)
{
    std::optional<Picture> picture = Picture::parse(text);
    EXPECT_TRUE(picture.has_value()) << text;
    // value_or takes its argument by value, so the "s1" fallback is parsed on every call, even
    // when the first parse succeeded.
    return picture.value_or(*Picture::parse("s1"));
}

// Names each table row after its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& row) const
    {
        // gtest appends this string to each generated test's name. Names must be unique within a
        // suite and made of letters, digits and underscores, which the snake_case row names keep
        // to.
        return row.param.name;
    }
};

// ---------------------------------------------------------------------------
// Reading pictures

struct PictureCase {
    // Row label. It becomes part of the test's name through CaseName.
    const char* name;
    // The picture source handed to Picture::parse. The remaining fields are what it should read
    // as.
    const char* text;
    bool is_string;
    int width;
    // Digits after the point; 0 when the text has no ".d" part, and also for an explicit ".0" as
    // in "N5.0".
    int places;
    // True only in rows whose width starts with 0, as in "N04" and "n-010.2"; that 0 is not
    // counted as a digit of the width.
    bool leading_zeros;
    // True only in rows with "-" between the letter and the width, as in "n-14.2".
    bool minus_sign;
};

class PictureParse : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureParse, ReadsEveryPart)
{
    const PictureCase& c = GetParam();
    std::optional<Picture> picture = Picture::parse(c.text);
    // ASSERT stops this test here, so the checks below never dereference an empty optional.
    ASSERT_TRUE(picture.has_value()) << c.text;
    EXPECT_EQ(picture->is_string(), c.is_string);
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->places(), c.places);
    EXPECT_EQ(picture->leading_zeros(), c.leading_zeros);
    EXPECT_EQ(picture->minus_sign(), c.minus_sign);
}

// The letter's case makes no difference ("n3" and "N3" both read as width 3, "s20" and "S1" as
// texts). The optional "-" comes before the optional leading 0, and then the width follows.
// "n-010.2" therefore reads as width 10, 2 places, zero fill and minus sign.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureParse,
    testing::Values(
        PictureCase{"amount_entry", "N14.2", false, 14, 2, false, false},
        PictureCase{"amount_result_with_sign", "n-14.2", false, 14, 2, false, true},
        PictureCase{"paye_result", "n12.2", false, 12, 2, false, false},
        PictureCase{"report_amount", "n-18.2", false, 18, 2, false, true},
        PictureCase{"dependants_lower_case", "n3", false, 3, 0, false, false},
        PictureCase{"times_upper_case", "N3", false, 3, 0, false, false},
        PictureCase{"year_zero_filled", "N04", false, 4, 0, true, false},
        PictureCase{"sign_and_zero_fill", "n-010.2", false, 10, 2, true, true},
        PictureCase{"explicit_no_places", "N5.0", false, 5, 0, false, false},
        PictureCase{"report_text", "s20", true, 20, 0, false, false},
        PictureCase{"header_text", "s255", true, 255, 0, false, false},
        PictureCase{"upper_case_text", "S1", true, 1, 0, false, false}),
    CaseName());

TEST(PictureParse, RefusesMalformedPictures)
{
    // Refused: no width; a width of zero ("N0", "N00", "s0"); a point with no digits on one side;
    // trailing or doubled characters; an unknown letter; places or a sign on a text picture;
    // widths of 256; blanks or prefixes; a sign after the 0. "N3.2" is refused even though 2 is
    // less than 3.
    for (const char* text : {"", "N", "n-", "N0", "N00", "N.2", "N14.", "N14.2x", "N14..2", "X14",
                             "s", "s0", "s20.2", "s-20", "N256", "s256", "N3.2", "N-+5", "N 14",
                             "@N14.2", "N0-5"}) {
        EXPECT_FALSE(Picture::parse(text).has_value()) << '"' << text << '"';
    }
}

// ---------------------------------------------------------------------------
// Formatting numbers

struct FormatCase {
    // Row label used as the test-name suffix.
    const char* name;
    const char* picture;
    // The value as plain decimal text. It may carry blanks, a sign or extra digits, or be junk.
    const char* plain;
    // Expected display text. When the value cannot be shown, this is '#' repeated to the picture's
    // width.
    const char* shown;
};

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, ShowsValue)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(rt::FormatNumber(P(c.picture), c.plain), c.shown) << c.picture << " " << c.plain;
}

// Widths count every character. "999,999,999.99" is 9 digits, 2 commas, a point and 2 places,
// exactly 14, while "1,000,000,000.00" needs 17 and becomes 14 '#'. Under n-14.2 the sign takes a
// place, so "-99,999,999.99" fits and "-999,999,999.99" (15) does not. "N14.2" still shows
// "-5.00", because the sign flag does not hide minus signs. Rounding goes half away from zero:
// 1.005 gives 1.01, -0.125 gives -0.13, and 999.995 carries to 1,000.00. A negative that rounds to
// zero loses its sign. Zero-filled pictures are not grouped, and their sign comes first, as in
// "-01.50".
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberFormat,
    testing::Values(
        FormatCase{"zero", "N14.2", "0", "0.00"},
        FormatCase{"zero_with_places_given", "N14.2", "0.00", "0.00"},
        FormatCase{"below_one_keeps_leading_zero", "N14.2", "0.5", "0.50"},
        FormatCase{"thousands_grouped", "N14.2", "20000", "20,000.00"},
        FormatCase{"millions_grouped", "N14.2", "1234567.5", "1,234,567.50"},
        FormatCase{"largest_amount_fills_all_14", "N14.2", "999999999.99", "999,999,999.99"},
        FormatCase{"ten_digits_overflow", "N14.2", "1000000000", "##############"},
        FormatCase{"leading_zeros_in_plain_ignored", "N14.2", "000123.4", "123.40"},
        FormatCase{"blanks_around_plain", "N14.2", " 12 ", "12.00"},
        FormatCase{"negative_with_sign_picture", "n-14.2", "-1234.5", "-1,234.50"},
        FormatCase{"negative_largest_fitting", "n-14.2", "-99999999.99", "-99,999,999.99"},
        FormatCase{"negative_nine_digits_overflow", "n-14.2", "-999999999.99", "##############"},
        FormatCase{"negative_without_sign_picture_keeps_sign", "N14.2", "-5", "-5.00"},
        FormatCase{"negative_without_sign_picture_overflow", "n12.2", "-9999999.99", "############"},
        FormatCase{"paye_largest", "n12.2", "9999999.99", "9,999,999.99"},
        FormatCase{"report_largest_negative", "n-18.2", "-99999999999.99", "-99,999,999,999.99"},
        FormatCase{"round_half_up", "N14.2", "1.005", "1.01"},
        FormatCase{"round_below_half_down", "N14.2", "1.0049999", "1.00"},
        FormatCase{"round_half_away_negative", "n-14.2", "-0.125", "-0.13"},
        FormatCase{"round_carries_into_integer", "N14.2", "999.995", "1,000.00"},
        FormatCase{"round_carry_overflows", "N14.2", "999999999.995", "##############"},
        FormatCase{"negative_rounding_to_zero_has_no_sign", "n-14.2", "-0.004", "0.00"},
        FormatCase{"negative_zero", "n-14.2", "-0", "0.00"},
        FormatCase{"whole_number_rounds", "N3", "2.5", "3"},
        FormatCase{"whole_number_largest", "n3", "999", "999"},
        FormatCase{"whole_number_overflow", "n3", "1000", "###"},
        FormatCase{"whole_number_negative_fits", "n3", "-1", "-1"},
        FormatCase{"whole_number_grouped_would_overflow", "N4", "1000", "####"},
        FormatCase{"year_zero_filled", "N04", "2024", "2024"},
        FormatCase{"small_zero_filled", "N04", "7", "0007"},
        FormatCase{"zero_zero_filled", "N04", "0", "0000"},
        FormatCase{"zero_fill_not_grouped", "N08.2", "12345", "12345.00"},
        FormatCase{"zero_fill_with_places", "N06.2", "1.5", "001.50"},
        FormatCase{"zero_fill_sign_first", "n-06.2", "-1.5", "-01.50"},
        FormatCase{"zero_fill_overflow", "N04", "12345", "####"},
        FormatCase{"plus_sign_in_plain", "N14.2", "+7.", "7.00"},
        FormatCase{"overflow_amount", "n-14.2", "overflow", "##############"},
        FormatCase{"point_only_plain_is_junk", "N14.2", ".", "##############"},
        FormatCase{"letters_are_junk", "N14.2", "12a", "##############"},
        FormatCase{"two_points_are_junk", "N14.2", "1.2.3", "##############"},
        FormatCase{"grouped_plain_is_junk", "N14.2", "1,234", "##############"},
        FormatCase{"empty_plain_is_junk", "N14.2", "", "##############"},
        FormatCase{"string_picture_refuses_numbers", "s5", "12", "#####"}),
    CaseName());

// ---------------------------------------------------------------------------
// Reading typed numbers

struct ParseCase {
    // Row label used as the test-name suffix.
    const char* name;
    const char* picture;
    // The text as a user would type it into a field with this picture.
    const char* typed;
    std::optional<std::string> plain; // nullopt: refused
};

class NumberParse : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberParse, ReadsTypedText)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(rt::ParseNumber(P(c.picture), c.typed), c.plain) << c.picture << " '" << c.typed << "'";
}

// Equals std::nullopt. Naming it lets refused rows read as such in the table.
const std::optional<std::string> kRefused = std::nullopt;

// Commas are accepted only in the integer part, in full groups of three after a first group of one
// to three digits. A minus may stand before or after the number, with blanks around it, but '+' is
// refused, although FormatNumber takes it in plain text. Empty or blank input gives zero. The
// width check applies after rounding: 999999999.995 rounds to 1000000000.00, which no longer fits
// N14.2. The result is plain text with exactly the picture's places, and "0007" under N04 reads as
// "7".
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberParse,
    testing::Values(
        ParseCase{"whole", "N14.2", "20000", "20000.00"},
        ParseCase{"grouped_with_decimals", "N14.2", "20,000.50", "20000.50"},
        ParseCase{"grouped_thousand", "N14.2", "1,234", "1234.00"},
        ParseCase{"grouped_millions", "N14.2", "1,234,567.8", "1234567.80"},
        ParseCase{"blanks_around_leading_minus", "n-14.2", " -5 ", "-5.00"},
        ParseCase{"trailing_minus", "n-14.2", "5-", "-5.00"},
        ParseCase{"blank_between_sign_and_number", "n-14.2", "- 5", "-5.00"},
        ParseCase{"minus_accepted_without_sign_picture", "N14.2", "-5", "-5.00"},
        ParseCase{"point_first", "N14.2", ".5", "0.50"},
        ParseCase{"point_last", "N14.2", "5.", "5.00"},
        ParseCase{"leading_zeros_dropped", "N14.2", "007", "7.00"},
        ParseCase{"largest_amount", "N14.2", "999,999,999.99", "999999999.99"},
        ParseCase{"largest_amount_ungrouped", "N14.2", "999999999.99", "999999999.99"},
        ParseCase{"empty_means_zero", "N14.2", "", "0.00"},
        ParseCase{"blank_means_zero", "N14.2", "   ", "0.00"},
        ParseCase{"negative_zero_is_zero", "n-14.2", "-0", "0.00"},
        ParseCase{"extra_decimals_round_half_away", "N14.2", "1.005", "1.01"},
        ParseCase{"extra_decimals_round_down", "N14.2", "1.004", "1.00"},
        ParseCase{"extra_decimals_negative_round_away", "n-14.2", "-1.005", "-1.01"},
        ParseCase{"whole_picture_rounds_fraction", "N3", "2.5", "3"},
        ParseCase{"whole_picture", "N3", "366", "366"},
        ParseCase{"year", "N04", "2023", "2023"},
        ParseCase{"year_typed_with_zeros", "N04", "0007", "7"},
        ParseCase{"ten_integer_digits_refused", "N14.2", "1000000000", kRefused},
        ParseCase{"ten_digits_grouped_refused", "N14.2", "1,000,000,000", kRefused},
        ParseCase{"rounding_past_width_refused", "N14.2", "999999999.995", kRefused},
        ParseCase{"negative_too_wide_with_sign", "n-14.2", "-999999999.99", kRefused},
        ParseCase{"whole_picture_too_many_digits", "n3", "1000", kRefused},
        ParseCase{"letters", "N14.2", "12a", kRefused},
        ParseCase{"only_letters", "N14.2", "abc", kRefused},
        ParseCase{"two_points", "N14.2", "1.2.3", kRefused},
        ParseCase{"comma_in_fraction", "N14.2", "1.234,5", kRefused},
        ParseCase{"misplaced_comma", "N14.2", "1,23", kRefused},
        ParseCase{"leading_comma", "N14.2", ",123", kRefused},
        ParseCase{"trailing_comma", "N14.2", "123,", kRefused},
        ParseCase{"first_group_too_long", "N14.2", "1234,567", kRefused},
        ParseCase{"inner_blank", "N14.2", "1 234", kRefused},
        ParseCase{"minus_alone", "n-14.2", "-", kRefused},
        ParseCase{"point_alone", "N14.2", ".", kRefused},
        ParseCase{"two_minus_signs", "n-14.2", "-5-", kRefused},
        ParseCase{"double_minus", "n-14.2", "--5", kRefused},
        ParseCase{"plus_sign", "N14.2", "+5", kRefused},
        ParseCase{"string_picture", "s20", "5", kRefused}),
    CaseName());

// Whatever is shown can be typed back and gives the same value.
TEST(NumberRoundTrip, ShownTextReadsBackToTheSameValue)
{
    struct Case {
        const char* picture;
        const char* plain;
    };
    // Each plain value is already in the form ParseNumber returns, so format-then-parse must give
    // back the very same string. "N04" with "7" goes through "0007", and "N14.2" with "-5.00"
    // covers a negative shown under a picture without a minus sign.
    for (Case c : {Case{"N14.2", "999999999.99"}, Case{"n-14.2", "-12345.67"}, Case{"N14.2", "-5.00"},
                   Case{"n12.2", "1000.10"}, Case{"n-18.2", "-99999999999.99"}, Case{"N04", "7"},
                   Case{"n3", "0"}}) {
        Picture picture = P(c.picture);
        std::string shown = rt::FormatNumber(picture, c.plain);
        EXPECT_EQ(rt::ParseNumber(picture, shown), c.plain) << c.picture << " shown as " << shown;
    }
}

// ---------------------------------------------------------------------------
// Texts

TEST(StringPicture, FormatsWithoutPadding)
{
    // FormatString keeps leading blanks and drops trailing ones before comparing with the width.
    // That is why "abcde     " fits s5.
    Picture s5 = P("s5");
    EXPECT_EQ(rt::FormatString(s5, "ab"), "ab");
    EXPECT_EQ(rt::FormatString(s5, "  ab   "), "  ab") << "leading blanks are content";
    EXPECT_EQ(rt::FormatString(s5, "abcde"), "abcde");
    EXPECT_EQ(rt::FormatString(s5, "abcde     "), "abcde") << "padding of a longer variable";
    EXPECT_EQ(rt::FormatString(s5, "     "), "");
    EXPECT_EQ(rt::FormatString(s5, ""), "");
    // Text longer than the width is never cut. The whole field becomes '#' instead.
    EXPECT_EQ(rt::FormatString(s5, "abcdef"), "#####") << "never cut";
    // A numeric picture cannot show text, so the result is '#' filled to the picture's width of 5.
    EXPECT_EQ(rt::FormatString(P("N5"), "abc"), "#####") << "numeric picture";
}

TEST(StringPicture, TypedTextLongerThanWidthIsRefused)
{
    Picture s5 = P("s5");
    // ParseString applies the same trailing-blank rule. It refuses anything still over the width,
    // and it refuses numeric pictures.
    EXPECT_EQ(rt::ParseString(s5, "abcde"), "abcde");
    EXPECT_EQ(rt::ParseString(s5, ""), "");
    EXPECT_EQ(rt::ParseString(s5, "ab   "), "ab");
    EXPECT_EQ(rt::ParseString(s5, "abcde  "), "abcde") << "trailing blanks are padding";
    EXPECT_EQ(rt::ParseString(s5, "abcdef"), std::nullopt);
    EXPECT_EQ(rt::ParseString(P("N5"), "12"), std::nullopt);

    Picture s255 = P("s255");
    EXPECT_EQ(rt::ParseString(s255, std::string(255, 'x')), std::string(255, 'x'));
    EXPECT_EQ(rt::ParseString(s255, std::string(256, 'x')), std::nullopt);
    // Widths count characters: "é" is one, though two bytes of UTF-8.
    const std::string e_acute = "\xC3\xA9";
    std::string accented_255;
    for (int i = 0; i < 255; ++i) accented_255 += e_acute;
    // 255 two-byte characters make 510 bytes, yet they fit s255, because the limit counts
    // characters.
    EXPECT_EQ(rt::ParseString(s255, accented_255), accented_255);
    EXPECT_EQ(rt::ParseString(s255, accented_255 + "x"), std::nullopt);
    EXPECT_EQ(rt::FormatString(s255, accented_255), accented_255);
    // One character too many gives 255 '#', a count set by the width and not by the text's 512
    // bytes.
    EXPECT_EQ(rt::FormatString(s255, accented_255 + e_acute), std::string(255, '#'));
    EXPECT_EQ(rt::ParseString(P("s2"), e_acute + e_acute), e_acute + e_acute);
    // Two characters in an s1 picture are refused, though each is a single character.
    EXPECT_EQ(rt::ParseString(P("s1"), e_acute + e_acute), std::nullopt);
}

} // namespace
