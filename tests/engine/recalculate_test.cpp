// The calculation routine on the calculator's variables directly: what the
// JSON cases cannot see (working values, reruns, the globals it reads).

#include <gtest/gtest.h>

#include "common/calculator_variables.h"
#include "common/globals.h"
#include "engine/recalculate.h"

namespace {

using namespace quorva;

rt::Money11 Amount(const char* text) { return rt::Money11::from_decimal(*rt::Decimal::parse(text)); }

// The calculator's state after its set-up.
IncomeCalcVariables CalculatorAfterSetUp()
{
    G_TAXYEAR = "2024";
    IncomeCalcVariables v;
    v.L_PERIODTYPE = "M";
    v.L_AGERANGE = 1;
    v.L_TAXYEARS = {2024, 2023, 2022};
    return v;
}

TEST(Recalculate, EveryRunStartsAfreshFromTheInputs)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    const LeapYearHelper leap;
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    v.inputs.L_DEPENDANTS = 2;
    EXPECT_EQ(RECALCULATE(v, leap), 0);
    EXPECT_EQ(v.L_NETTCASHINCOME[0].to_plain_string(), "18367.80"); // 20000 - (2183.08 - 728) - 177.12

    v.inputs = CalculatorInputs{};
    EXPECT_EQ(RECALCULATE(v, leap), 0);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(v.L_TAXABLEINCOME[k].is_zero());
        EXPECT_TRUE(v.L_UIF[k].is_zero());
        EXPECT_EQ(v.TAX_CALC_PAYABLE_MONTHLY[k], 0.0);
        EXPECT_TRUE(v.L_TAXCREDITPERIOD[k].is_zero());
        EXPECT_TRUE(v.L_NETTCASHINCOME[k].is_zero());
        EXPECT_TRUE(v.L_NETTINCOME[k].is_zero());
    }
}

TEST(Recalculate, WorkingValuesOfAMonthlyRun)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    v.inputs.L_ALLTRAVEL = Amount("100.03");
    v.inputs.L_CONTRPENSION = Amount("1000.00");
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_PERIODSPERYEAR, 12);
    EXPECT_EQ(v.L_TRAVELINCL.to_plain_string(), "80.02");
    EXPECT_EQ(v.L_CASHINCOME.to_plain_string(), "19100.03");
    EXPECT_EQ(v.L_ANNUALTAXABLE[0], 228960.24); // (20080.02 - 1000) x 12
    EXPECT_EQ(v.L_PRIMARYREBATE[0], 17235);
    EXPECT_EQ(v.L_PRIMARYREBATE[2], 15714);
}

TEST(Recalculate, DailyDaysFollowTheNewestTaxYear)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.L_PERIODTYPE = "D";
    v.inputs.L_MONTHLYSALARY = Amount("5000.00");
    G_TAXYEAR = "2021"; // columns 2021, 2020 (a leap year), 2019
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_UIF[0].to_plain_string(), "5.82");
    EXPECT_EQ(v.L_UIF[1].to_plain_string(), "5.81");
    EXPECT_EQ(v.L_UIF[2].to_plain_string(), "5.82");
    EXPECT_EQ(v.L_PERIODSPERYEAR, 365);
}

TEST(Recalculate, BlankPeriodTypeCountsAsMonthly)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.L_PERIODTYPE = "";
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_PERIODSPERYEAR, 12);
    EXPECT_EQ(v.L_PAYEROUNDED[0].to_plain_string(), "2183.08");
}

TEST(Recalculate, AnOverflowingInputNeverTurnsIntoAFigure)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.inputs.L_MONTHLYSALARY = rt::Money11::from_decimal(*rt::Decimal::parse("5000000000"));
    ASSERT_TRUE(v.inputs.L_MONTHLYSALARY.overflow());
    RECALCULATE(v, LeapYearHelper());
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(v.L_TAXABLEINCOME[k].overflow());
        EXPECT_TRUE(v.L_NETTCASHINCOME[k].overflow());
        EXPECT_TRUE(v.L_NETTINCOME[k].overflow());
    }
}

} // namespace
