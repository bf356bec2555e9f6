// Everything that names a tax year follows from the list of shown years and
// the law records: a new tax year is one record and one list entry.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculator/window/p1_qw.h"
#include "common/calculator_variables.h"
#include "common/globals.h"
#include "engine/tax_tables.h"
#include "report/filter/filter_report.h"
#include "tools/recalc/recalc_core.h"

namespace {

using namespace quorva;

TEST(TaxYearOfText, ReadsTheYearAndNeverWraps)
{
    struct Case {
        const char* name;
        const char* text;
        std::int16_t year;
    };
    const Case cases[] = {
        {"the newest year", "2024", 2024},
        {"blanks before it", "  21", 21},
        {"a fraction dropped", "2023.9", 2023},
        {"a sign", "+2022", 2022},
        {"a negative year", "-12", -12},
        {"blank", "    ", 0},
        {"empty", "", 0},
        {"no digits", "ab12", 0},
        {"a sign alone", "-", 0},
        {"the largest year", "32767", 32767},
        {"the smallest year", "-32768", -32768},
        {"one beyond: no wrap to -32768", "32768", 0},
        {"beyond 16 bits: no wrap to 4464", "70000", 0},
        {"far beyond: no wrap", "99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TaxYearOfText(c.text), c.year) << c.name;
}

std::string TextOf(const rt::WindowDescription& d, const std::string& name)
{
    for (const rt::ControlDescription& c : d.controls)
        if (c.name == name) return c.text;
    ADD_FAILURE() << name;
    return {};
}

const rt::ControlDescription& YearSpin(const rt::WindowDescription& d)
{
    for (const rt::ControlDescription& c : d.controls)
        if (c.name == "?G:REPORTYEAR") return c;
    throw std::runtime_error("no year spin");
}

// The window, the filter and the recalc tool name the years of the list.
TEST(ShownTaxYears, TheProgramNamesTheYearsOfTheList)
{
    EXPECT_EQ(P1_QW().title, "Dorvanel Income Calculator - 2022 - 2024 Tax Year - Dorvanel Technologies");
    // Left to right, oldest first.
    EXPECT_EQ(TextOf(P1_QW(), "?STRING21"), "2022");
    EXPECT_EQ(TextOf(P1_QW(), "?STRING21:2"), "2023");
    EXPECT_EQ(TextOf(P1_QW(), "?STRING21:3"), "2024");
    EXPECT_EQ(YearSpin(P18_QUICKWINDOW).range_low, "2022");
    EXPECT_EQ(YearSpin(P18_QUICKWINDOW).range_high, "2024");

    const RecalcJson answer = RecalcRequest(nlohmann::json::object());
    std::vector<std::string> keys;
    for (auto it = answer.begin(); it != answer.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"2024", "2023", "2022"}));
}

// A fictitious 2025: its record added to the program's, the year put at the
// head of the list. The title, the column heads, the filter's range and the
// year whose law serves a year without its own record all move with it.
TEST(ShownTaxYears, ANewYearIsOneRecordAndOneListEntry)
{
    std::vector<TaxYearLaw> laws(TaxYearLaws().begin(), TaxYearLaws().end());
    TaxYearLaw law2025 = TaxYearLawOf(2024);
    law2025.year = 2025;
    law2025.source = "a year made up for this test";
    law2025.brackets[0].TTQ_UPPER = 250000;
    law2025.rebates.primary = 18000;
    laws.push_back(law2025);
    const TaxYearColumns shown = {2025, 2024, 2023};

    const rt::WindowDescription calculator = P1_QWOfYears(shown);
    EXPECT_EQ(calculator.title, "Dorvanel Income Calculator - 2023 - 2025 Tax Year - Dorvanel Technologies");
    EXPECT_EQ(TextOf(calculator, "?STRING21"), "2023");
    EXPECT_EQ(TextOf(calculator, "?STRING21:2"), "2024");
    EXPECT_EQ(TextOf(calculator, "?STRING21:3"), "2025");
    const rt::WindowDescription filter = P18_QUICKWINDOWOfYears(shown);
    EXPECT_EQ(YearSpin(filter).range_low, "2023");
    EXPECT_EQ(YearSpin(filter).range_high, "2025");

    EXPECT_EQ(TaxYearLawOf(2025, laws, shown[0]).rebates.primary, 18000);
    EXPECT_EQ(TaxYearLawOf(2026, laws, shown[0]).year, 2025); // the fallback is the new year
    EXPECT_EQ(TaxYearLawOf(2024, laws, shown[0]).rebates.primary, 17235);
    EXPECT_EQ(TaxYearLawOf(2024, laws, shown[0]).brackets[0].TTQ_UPPER, 237100);
}

} // namespace
