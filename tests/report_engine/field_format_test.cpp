// What fields show on a page: each kind of bound variable through its
// picture, and the text metrics that size controls.

#include <gtest/gtest.h>

#include <string>

#include "platform/decimal/decimal.h"
#include "platform/report_engine/field_binding.h"
#include "platform/report_engine/font_metrics.h"
#include "platform/report_engine/report.h"

namespace {

using namespace rt::report;

// Prints one band with a single field bound to `source` and returns the text
// the page shows for it.
std::string Shown(FieldSource source, const std::string& picture)
{
    // A single detail band with one field is printed once. The text of the first item on the first
    // page is returned, and `at` throws if nothing was printed.
    ReportLayout layout;
    layout.body = {177, 1062, 7854, 9781};
    Band band{"?DETAIL", BandKind::Detail, {0, 0, 7844, 300}, {}};
    band.controls.push_back(FieldControl("?FIELD", {0, 0, 7562, 198}, picture, std::move(source)));
    layout.details.push_back(band);
    // The report must be opened before the band prints and closed before its pages are read.
    Report report(layout);
    report.open();
    report.print_band("?DETAIL");
    report.close();
    return report.pages().at(0).items.at(0).text;
}

TEST(ReportFields, ShowBoundVariablesThroughTheirPictures)
{
    // from_units counts hundredths, as the values noted on each line show.
    rt::Money13 salary = rt::Money13::from_units(123456789);  // 1,234,567.89
    rt::Money13 negative = rt::Money13::from_units(-1234550); // -12,345.50
    rt::Money13 zero;
    rt::Money13 too_big = rt::Money13::from_units(9999999999999); // 99,999,999,999.99
    rt::Money11 money11 = rt::Money11::from_units(-5);             // -0.05
    // This is 10^13 hundredths, one digit more than Money13 holds, so the field fills with hashes
    // instead of a number.
    rt::Money13 overflowed = rt::Money13::from_units(10000000000000); // beyond 13 digits
    rt::FixedString<255> header("  Payroll March  ");
    rt::FixedString<255> blank;
    rt::FixedString<20> age("Under 65");
    std::int16_t year = 2024;
    std::uint8_t percent = 66;
    double rate = -0.1;
    // A negative zero prints as "0.00", with no minus sign.
    double zero_double = -0.0;

    struct Case {
        const char* name;
        FieldSource source;
        const char* picture;
        const char* shown;
    };
    // Text pictures trim only trailing blanks and keep leading ones. An empty picture passes the
    // getter's text through unchanged, trailing blank included.
    const Case cases[] = {
        {"money with grouping and two places", BindField(&salary), "n-18.2", "1,234,567.89"},
        {"negative money keeps its minus", BindField(&negative), "n-18.2", "-12,345.50"},
        {"zero money", BindField(&zero), "n-18.2", "0.00"},
        {"largest 13-digit money fits n-18.2", BindField(&too_big), "n-18.2", "99,999,999,999.99"},
        {"11-digit money", BindField(&money11), "n-18.2", "-0.05"},
        {"overflowed money shows hashes", BindField(&overflowed), "n-18.2", "##################"},
        {"text loses its trailing blanks only", BindField(&header), "s255", "  Payroll March"},
        {"blank text prints as blank", BindField(&blank), "s255", ""},
        {"short text picture", BindField(&age), "s20", "Under 65"},
        {"16-bit integer", BindField(&year), "N04", "2024"},
        {"byte", BindField(&percent), "n3", "66"},
        {"double", BindField(&rate), "n-18.2", "-0.10"},
        {"negative zero double", BindField(&zero_double), "n-18.2", "0.00"},
        {"text getter", BindTextGetter([] { return std::string("2 Monthly"); }), "s20", "2 Monthly"},
        {"number getter", BindNumberGetter([] { return std::string("-1234.5"); }), "n-18.2", "-1,234.50"},
        {"no picture shows the value as it is", BindTextGetter([] { return std::string("as is "); }), "",
         "as is "},
    };
    // Each failure is labelled with its case name, so one run reports every case that differs.
    for (const Case& c : cases) EXPECT_EQ(Shown(c.source, c.picture), c.shown) << c.name;
}

// The source is built once and the variable changes between prints. The second print shows -2.50,
// so the field reads the variable when the band prints, not when it is bound.
TEST(ReportFields, ShowTheValueOfTheMomentTheBandPrints)
{
    rt::Money13 amount = rt::Money13::from_units(100);
    FieldSource source = BindField(&amount);
    EXPECT_EQ(Shown(source, "n-18.2"), "1.00");
    amount = rt::Money13::from_units(-250);
    EXPECT_EQ(Shown(source, "n-18.2"), "-2.50");
}

// 10 pt is 10/72 inch, or 138.9 mil. "0" is 138.9 × 1139/2048 = 77.25, shown as 77.
TEST(FontMetrics, MeasureArialWidthsAndLines)
{
    Font regular;
    Font bold{"Arial", 10, FontWeight::Bold, FontStyle::Upright};
    Font italic{"Arial", 10, FontWeight::Regular, FontStyle::Italic};
    Font big{"Arial", 20, FontWeight::Regular, FontStyle::Upright};

    EXPECT_EQ(TextWidthMil(regular, ""), 0);
    EXPECT_EQ(TextWidthMil(regular, "0"), 77);     // 1139/2048 em of 10 pt
    EXPECT_EQ(TextWidthMil(regular, "iiii"), 123); // 4 x 455/2048 em
    EXPECT_GT(TextWidthMil(bold, "Summary"), TextWidthMil(regular, "Summary"));
    EXPECT_EQ(TextWidthMil(italic, "Summary"), TextWidthMil(regular, "Summary"));
    // "Summary" is 8762 font units: 594.2 mil at 10 pt, 1188.4 at 20 pt.
    EXPECT_EQ(TextWidthMil(regular, "Summary"), 594);
    EXPECT_EQ(TextWidthMil(big, "Summary"), 1188);
    // UTF-8 "é" is one character as wide as "e"; a stray byte counts alone.
    EXPECT_EQ(TextWidthMil(regular, "\xC3\xA9"), TextWidthMil(regular, "e"));
    EXPECT_EQ(TextWidthMil(regular, "\xE9"), TextWidthMil(regular, "e"));

    // Line height scales with size: 12 pt gives 155 × 1.2 = 186.
    EXPECT_EQ(LineHeightMil(regular), 155);
    EXPECT_EQ(LineHeightMil(Font{"Arial", 12, FontWeight::Regular, FontStyle::Upright}), 186);

    auto numeric = rt::Picture::parse("n-18.2");
    auto text = rt::Picture::parse("s20");
    ASSERT_TRUE(numeric && text);
    // The numeric picture is 18 digit widths: 18 × 77.25 = 1390.4, which gives 1390. The text
    // picture's 20 × 61.34 = 1226.7 gives 1227, so results round to the nearest mil rather than
    // truncating.
    EXPECT_EQ(PictureWidthMil(*numeric, regular), 1390);
    // 20 average characters of 904.46/2048 em.
    EXPECT_EQ(PictureWidthMil(*text, regular), 1227);
}

} // namespace
