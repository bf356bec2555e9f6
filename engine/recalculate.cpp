/*
 * Bridges the calculator's variables and the calculation. CalculationInputsOf copies the inputs
 * out, Calculate works the columns, and StoreCalculation writes column k of the result into slot k
 * of each result array. RECALCULATE runs the three in that order and returns 0.
 * SetUpCalculatorVariables fills the period type, age band and column years that
 * CalculationInputsOf later reads.
 */
#include "engine/recalculate.h"

namespace quorva {

namespace {

constexpr std::string_view kMonthlyText = "M";
constexpr std::uint8_t kUnder65 = 1;

} // namespace

void SetUpCalculatorVariables(IncomeCalcVariables& v)
{
    v.L_PERIODTYPE = kMonthlyText;
    v.L_AGERANGE = kUnder65;
    v.L_TAXYEARS = kShownTaxYears;
}

CalculationInputs CalculationInputsOf(const IncomeCalcVariables& v)
{
    // Only the first character of L_PERIODTYPE reaches the calculation, and PeriodsPerYear works
    // any letter other than D, W, M or A as monthly.
    return CalculationInputs{.amounts = v.inputs,
                             .periodType = v.L_PERIODTYPE.view()[0],
                             .times = v.L_PERIODCALC,
                             .ageBand = v.L_AGERANGE,
                             .taxYears = v.L_TAXYEARS};
}

void StoreCalculation(const CalculationResult& result, IncomeCalcVariables& v)
{
    v.L_ALLDEDUCTIONS = result.allowableDeductions;
    v.L_CASHINCOME = result.cashIncome;
    for (std::size_t k = 0; k < result.columns.size(); ++k) {
        const TaxYearFigures& column = result.columns[k];
        v.L_TAXABLEINCOME[k] = column.taxableIncome;
        v.L_UIF[k] = column.uif;
        v.TAX_CALC_PAYABLE_MONTHLY[k] = column.paye;
        v.L_PAYEROUNDED[k] = column.payeRounded;
        v.L_TAXCREDITPERIOD[k] = column.taxCreditPeriod;
        v.L_NETTCASHINCOME[k] = column.nettCashIncome;
        v.L_NETTINCOME[k] = column.nettIncome;
        v.L_ANNUALTAXABLE[k] = column.annualTaxable;
        v.L_ANNUALTAXBEFOREREBATES[k] = column.annualTaxBeforeRebates;
        v.L_PRIMARYREBATE[k] = column.primaryRebate;
        v.L_SECONDARYREBATE[k] = column.secondaryRebate;
        v.L_TERTIARYREBATE[k] = column.tertiaryRebate;
        v.L_ANNUALTAX[k] = column.annualTax;
        v.L_PERIODTAXBEFORECREDIT[k] = column.periodTaxBeforeCredit;
    }
    // The working values kept once rather than per column come from the last column of the array,
    // so earlier columns' values of them are not stored.
    const TaxYearFigures& last = result.columns.back();
    v.L_PERIODSPERYEAR = last.periodsPerYear;
    v.L_TRAVELINCL = last.travelIncluded;
    v.L_VEHICLEINCL = last.vehicleIncluded;
    // Written only by a column with dependants: without them it keeps its value.
    if (v.inputs.L_DEPENDANTS != 0) v.L_MEDICALCREDITANNUAL = last.medicalCreditAnnual;
    // L_COLUMN receives the number of columns, not the index of a column.
    v.L_COLUMN = static_cast<std::int16_t>(result.columns.size());
}

std::uint8_t RECALCULATE(IncomeCalcVariables& v, const LeapYearHelper& leap)
{
    StoreCalculation(Calculate(CalculationInputsOf(v), leap), v);
    return 0;
}

} // namespace quorva
