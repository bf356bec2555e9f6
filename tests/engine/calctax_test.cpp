// The tax procedure, one row per case; expected figures hand-computed from
// the named year's table and rebates.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calctax.h"

namespace {

using quorva::CALCTAX;

struct TaxCase {
    const char* name;
    std::int16_t year;
    std::uint8_t band;
    double income;
    double before;
    double primary;
    double secondary;
    double tertiary;
    double after;
};

// Amount + rate x excess, excess and marginal tax rounded to cents.
const TaxCase kCases[] = {
    {"zero_income_still_writes_rebates", 2024, 1, 0, 0, 17235, 0, 0, 0},
    {"upper_bound_of_row_1_2024", 2024, 1, 237100, 42678, 17235, 0, 0, 25443},
    {"lower_bound_of_row_2_2024", 2024, 1, 237101, 42678.26, 17235, 0, 0, 25443.26},
    {"top_row_taken_by_its_lower_bound", 2024, 1, 1817001, 644489.45, 17235, 0, 0, 627254.45},
    {"tax_equal_to_primary_rebate_gives_0", 2024, 1, 95750, 17235, 17235, 0, 0, 0},
    {"tax_below_rebate_is_never_negative", 2024, 1, 95000, 17100, 17235, 0, 0, 0},
    {"half_cent_of_marginal_tax_rounds_up", 2024, 1, 200000.25, 36000.05, 17235, 0, 0, 18765.05},
    {"row_6_band_1", 2024, 1, 1000000, 309519, 17235, 0, 0, 292284},
    {"row_6_band_2", 2024, 2, 1000000, 309519, 17235, 9444, 0, 282840},
    {"row_6_band_3", 2024, 3, 1000000, 309519, 17235, 9444, 3145, 279695},
    {"negative_income_band_2", 2024, 2, -5000, 0, 17235, 9444, 0, 0},
    {"excess_below_half_cent_is_0", 2024, 1, 0.004, 0, 17235, 0, 0, 0},
    {"excess_of_a_cent_taxes_0_00", 2024, 1, 0.005, 0, 17235, 0, 0, 0},
    {"row_4_of_2023_band_1", 2023, 1, 500000, 119830, 16425, 0, 0, 103405},
    {"row_4_of_2023_band_3", 2023, 3, 500000, 119830, 16425, 9000, 2997, 91408},
    {"2022_row_1", 2022, 1, 100000, 18000, 15714, 0, 0, 2286},
    {"2021_row_2", 2021, 2, 205901, 37062.26, 14958, 8199, 0, 13905.26},
    {"2020_rounded_row_4_amount", 2020, 1, 423301, 100263.36, 14220, 0, 0, 86043.36},
    {"2019_rounded_row_7_amount", 2019, 3, 1500001, 532041.45, 14067, 7713, 2574, 507687.45},
    {"year_2025_uses_2024", 2025, 1, 237101, 42678.26, 17235, 0, 0, 25443.26},
    {"year_2018_uses_2024", 2018, 2, 237101, 42678.26, 17235, 9444, 0, 15999.26},
    {"year_0_uses_2024", 0, 3, 0, 0, 17235, 9444, 3145, 0},
    // An income with a fraction inside the one-unit step between rows: the
    // lower row's formula continues (2024 row 1: 18 % of 237100.44 =
    // 42678.0792; row 6: 251258 + 41 % of 959100.50 = 251258 + 393231.205).
    {"inside_step_after_row_1_continues_row_1", 2024, 1, 237100.44, 42678.08, 17235, 0, 0, 25443.08},
    {"inside_step_just_above_whole_unit", 2024, 1, 237100.004, 42678, 17235, 0, 0, 25443},
    {"inside_step_below_top_row_continues_row_6", 2024, 1, 1817000.50, 644489.21, 17235, 0, 0, 627254.21},
    // Age bands outside 1 to 3 receive the primary rebate alone.
    {"band_0_gets_primary_only", 2024, 0, 1000000, 309519, 17235, 0, 0, 292284},
    {"band_4_gets_primary_only", 2024, 4, 1000000, 309519, 17235, 0, 0, 292284},
    // An excess of 1,000,000,000 or more: same formula, no digits lost
    // (644489 + 45 % of 1000000001.00 = 644489 + 450000000.45).
    {"excess_above_a_billion", 2024, 1, 1001817001, 450644489.45, 17235, 0, 0, 450627254.45},
    {"income_of_two_trillion", 2024, 1, 2e12, 899999826839.0, 17235, 0, 0, 899999809604.0},
};

class CalcTaxTable : public ::testing::TestWithParam<TaxCase> {};

TEST_P(CalcTaxTable, Case)
{
    const TaxCase& c = GetParam();
    // Outputs start as junk: every one must be written.
    double before = -1;
    double primary = -1;
    double secondary = -1;
    double tertiary = -1;
    double after = -1;
    EXPECT_EQ(CALCTAX(c.year, c.band, c.income, before, primary, secondary, tertiary, after), 0);
    // The figures are whole amounts plus cents computed in doubles; compare
    // to well below half a cent.
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(c.before));
    EXPECT_NEAR(before, c.before, tolerance);
    EXPECT_EQ(primary, c.primary);
    EXPECT_EQ(secondary, c.secondary);
    EXPECT_EQ(tertiary, c.tertiary);
    EXPECT_NEAR(after, c.after, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, CalcTaxTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TaxCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

double TaxBefore(std::int16_t year, double income)
{
    double before = 0;
    double primary = 0;
    double secondary = 0;
    double tertiary = 0;
    double after = 0;
    CALCTAX(year, 1, income, before, primary, secondary, tertiary, after);
    return before;
}

// Between whole-unit incomes the tax never falls and never jumps by more
// than the top rate allows, across every step between rows of every year.
TEST(CalcTax, RunsOnContinuouslyAcrossEveryStep)
{
    for (std::int16_t year : {2019, 2021, 2022, 2023, 2024}) {
        double previous = TaxBefore(year, 0.01);
        for (double income = 0.02; income < 2000000; income += income < 1 ? 0.01 : 997.13) {
            const double tax = TaxBefore(year, income);
            EXPECT_GE(tax, previous) << year << " " << income;
            previous = tax;
        }
        for (double upper : {195850.0, 205900.0, 216200.0, 226000.0, 237100.0, 1817000.0}) {
            const double low = TaxBefore(year, upper);
            const double high = TaxBefore(year, upper + 1);
            for (double fraction : {0.001, 0.004, 0.005, 0.3, 0.5, 0.99}) {
                const double tax = TaxBefore(year, upper + fraction);
                EXPECT_GE(tax, low) << year << " " << upper + fraction;
                EXPECT_LE(tax, high) << year << " " << upper + fraction;
                EXPECT_GT(tax, 0) << year << " " << upper + fraction;
            }
        }
    }
}

TEST(CalcTax, EachCallUsesOnlyItsOwnYearsTable)
{
    // 226000 is the top of row 1 in 2023 but inside row 1 in 2024 and row 2 in 2022.
    EXPECT_DOUBLE_EQ(TaxBefore(2024, 226000), 40680);
    EXPECT_DOUBLE_EQ(TaxBefore(2023, 226000), 40680);
    EXPECT_DOUBLE_EQ(TaxBefore(2022, 226000), 38916 + 2548);
    EXPECT_DOUBLE_EQ(TaxBefore(2024, 226000), 40680);
}

} // namespace
