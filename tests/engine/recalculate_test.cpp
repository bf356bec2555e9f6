// The calculation on its own inputs, and through the calculator's variables:
// what the JSON cases cannot see (working values, reruns, column years).

#include <gtest/gtest.h>

#include "common/calculator_variables.h"
#include "engine/calculation.h"
#include "engine/recalculate.h"

namespace {

using namespace quorva;

// Builds a Money11 by parsing decimal text; every text given here is a plain amount.
rt::Money11 Amount(const char* text) { return rt::Money11::from_decimal(*rt::Decimal::parse(text)); }

// The calculator's state after its set-up.
IncomeCalcVariables CalculatorAfterSetUp()
{
    IncomeCalcVariables v;
    SetUpCalculatorVariables(v);
    return v;
}

// The set-up defaults: monthly pay for one period, age range 1, and the columns ordered newest tax
// year first.
TEST(Recalculate, SetUpGivesMonthlyUnder65AndTheShownYears)
{
    const IncomeCalcVariables v = CalculatorAfterSetUp();
    EXPECT_EQ(v.L_PERIODTYPE.view(), "M");
    EXPECT_EQ(v.L_AGERANGE, 1);
    EXPECT_EQ(v.L_PERIODCALC, 1);
    EXPECT_EQ(v.L_TAXYEARS, (TaxYearColumns{2024, 2023, 2022}));
}

TEST(Recalculate, EveryRunStartsAfreshFromTheInputs)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    const LeapYearHelper leap;
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    v.inputs.L_DEPENDANTS = 2;
    EXPECT_EQ(RECALCULATE(v, leap), 0);
    EXPECT_EQ(v.L_NETTCASHINCOME[0].to_plain_string(), "18367.80"); // 20000 - (2183.08 - 728) - 177.12

    // Clearing the inputs and running again must bring every figure back to zero in every column,
    // so nothing from the first run survives into the second.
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
    // Column 0 is 2024 and column 2 is 2022 after set-up, so each takes its own year's primary
    // rebate, the same figures CALCTAX writes for those years.
    EXPECT_EQ(v.L_PRIMARYREBATE[0], 17235);
    EXPECT_EQ(v.L_PRIMARYREBATE[2], 15714);
}

// With daily pay the UIF follows the number of days in each column's year. The leap year 2020, in
// column 1, gives 5.81, while the 365-day years 2021 and 2019 give 5.82. L_PERIODSPERYEAR is one
// value for the whole run, and it reads 365 here.
TEST(Recalculate, DailyDaysFollowEachColumnsYear)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.L_PERIODTYPE = "D";
    v.inputs.L_MONTHLYSALARY = Amount("5000.00");
    v.L_TAXYEARS = {2021, 2020, 2019}; // 2020 is a leap year
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_UIF[0].to_plain_string(), "5.82");
    EXPECT_EQ(v.L_UIF[1].to_plain_string(), "5.81");
    EXPECT_EQ(v.L_UIF[2].to_plain_string(), "5.82");
    EXPECT_EQ(v.L_PERIODSPERYEAR, 365);
}

// An empty period type is treated like "M": 12 periods a year, and the same PAYE of 2183.08 that a
// 20000.00 monthly salary gives elsewhere in these tests.
TEST(Recalculate, BlankPeriodTypeCountsAsMonthly)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.L_PERIODTYPE = "";
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_PERIODSPERYEAR, 12);
    EXPECT_EQ(v.L_PAYEROUNDED[0].to_plain_string(), "2183.08");
}

// 5000000000 does not fit in a Money11, so the input is already marked as overflowing. That mark
// must carry through to taxable income, net cash income and net income in all three columns rather
// than turning into a number.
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

// The calculation reads the law of each column's own year, whatever the
// column: the medical credit and the brackets go with the year.
TEST(Calculation, EachColumnTakesTheLawOfItsYear)
{
    CalculationInputs inputs;
    inputs.amounts.L_MONTHLYSALARY = Amount("20000.00");
    inputs.amounts.L_DEPENDANTS = 1;
    const CalculationResult newestFirst = Calculate(inputs, LeapYearHelper());
    inputs.taxYears = {2022, 2023, 2024};
    const CalculationResult oldestFirst = Calculate(inputs, LeapYearHelper());
    // Reversing taxYears reverses the columns and leaves the figures unchanged, so each column's
    // figures depend on its year and not on its position.
    for (std::size_t k = 0; k < 3; ++k) {
        const TaxYearFigures& a = newestFirst.columns[k];
        const TaxYearFigures& b = oldestFirst.columns[2 - k];
        EXPECT_EQ(a.taxYear, b.taxYear);
        EXPECT_EQ(a.paye, b.paye) << a.taxYear;
        EXPECT_EQ(a.taxCreditPeriod, b.taxCreditPeriod) << a.taxYear;
        EXPECT_EQ(a.nettCashIncome, b.nettCashIncome) << a.taxYear;
    }
    // Hand-computed from the 2022 table, row 2, the 2022 rebates and credits.
    EXPECT_EQ(oldestFirst.columns[0].taxYear, 2022);
    EXPECT_EQ(oldestFirst.columns[0].taxCreditPeriod.to_plain_string(), "332.00");
    EXPECT_EQ(oldestFirst.columns[0].nettCashIncome.to_plain_string(), "17705.71");
}

// The adapter copies what the calculation gives, figure for figure.
TEST(Recalculate, TheVariablesHoldWhatTheCalculationGives)
{
    IncomeCalcVariables v = CalculatorAfterSetUp();
    v.L_PERIODTYPE = "W";
    v.L_PERIODCALC = 3;
    v.L_AGERANGE = 2;
    v.inputs.L_DEPENDANTS = 3;
    v.inputs.L_MONTHLYSALARY = Amount("15000.50");
    v.inputs.L_PROVIDEDVEHICLE = Amount("700.01");
    v.inputs.L_CONTRRETIREMENT = Amount("900.00");
    // The calculation runs on the variables as they stand before RECALCULATE, so both runs start
    // from identical inputs.
    const CalculationResult result = Calculate(CalculationInputsOf(v), LeapYearHelper());
    RECALCULATE(v, LeapYearHelper());
    EXPECT_EQ(v.L_ALLDEDUCTIONS, result.allowableDeductions);
    // 80 % of 700.01 is 560.008, which becomes 560.01 at cents.
    EXPECT_EQ(v.L_VEHICLEINCL.to_plain_string(), "560.01");
    for (std::size_t k = 0; k < 3; ++k) {
        const TaxYearFigures& column = result.columns[k];
        EXPECT_EQ(v.L_TAXABLEINCOME[k], column.taxableIncome);
        EXPECT_EQ(v.L_UIF[k], column.uif);
        EXPECT_EQ(v.TAX_CALC_PAYABLE_MONTHLY[k], column.paye);
        EXPECT_EQ(v.L_TAXCREDITPERIOD[k], column.taxCreditPeriod);
        EXPECT_EQ(v.L_NETTCASHINCOME[k], column.nettCashIncome);
        EXPECT_EQ(v.L_NETTINCOME[k], column.nettIncome);
        // Age range 2 brings in the secondary rebate, so the copy of that figure is checked as
        // well.
        EXPECT_EQ(v.L_SECONDARYREBATE[k], column.secondaryRebate);
    }
}

} // namespace
