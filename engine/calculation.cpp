#include "engine/calculation.h"

#include <optional>

#include "engine/calctax.h"
#include "engine/tax_tables.h"
#include "platform/decimal/money_ops.h"

namespace quorva {

namespace {

using rt::Decimal;
using rt::Money11;
// Working amounts: cents like the calculator's amounts, 18 digits instead of 11.
using WideMoney = rt::Money<18>;

struct PeriodKind {
    char letter;
    std::int16_t periodsPerYear;
};
constexpr PeriodKind kPeriodKinds[] = {{'D', 365}, {'W', 52}, {'M', 12}, {'A', 1}};
constexpr char kDefaultPeriodType = 'M';
constexpr char kDailyPeriodType = 'D';
constexpr std::int16_t kCommonYearDays = 365;
constexpr std::int16_t kLeapYearDays = 366;

// What the UIF of a column depends on besides the inputs.
struct UifTerms {
    std::int16_t periodsPerYear;
    LawFigure inclusionRate;
    LawFigure annualCeiling;
    LawFigure contributionRate;
    friend bool operator==(const UifTerms&, const UifTerms&) = default;
};

} // namespace

std::int16_t PeriodsPerYear(char periodType)
{
    for (const PeriodKind& kind : kPeriodKinds) {
        if (kind.letter == periodType) return kind.periodsPerYear;
    }
    return PeriodsPerYear(kDefaultPeriodType);
}

bool IsPeriodType(char letter)
{
    for (const PeriodKind& kind : kPeriodKinds) {
        if (kind.letter == letter) return true;
    }
    return false;
}

CalculationResult Calculate(const CalculationInputs& inputs, const LeapYearHelper& leap)
{
    const CalculatorInputs& in = inputs.amounts;
    const WideMoney S = in.L_MONTHLYSALARY;
    const WideMoney O = in.L_OVERTIME;
    const WideMoney C = in.L_OTHERTAXABLE;
    const WideMoney F = in.L_FRINGEBENEFITS;
    const WideMoney B = in.L_ALLOTHER;
    const WideMoney TA = in.L_ALLTRAVEL;
    const WideMoney V = in.L_PROVIDEDVEHICLE;
    const WideMoney PN = in.L_CONTRPENSION;
    const WideMoney RA = in.L_CONTRRETIREMENT;
    const WideMoney M = in.L_CONTRMEDEMPE;
    const unsigned K = in.L_DEPENDANTS;
    const std::int16_t T = inputs.times;
    const bool daily = inputs.periodType == kDailyPeriodType;
    const std::int16_t periodsOfType = PeriodsPerYear(inputs.periodType);

    CalculationResult result;
    const WideMoney allDeductions = PN + RA;
    const WideMoney cashIncome = S + O + C + TA + B - PN - RA; // travel at full value; F and V are not cash
    result.allowableDeductions = Money11(allDeductions);
    result.cashIncome = Money11(cashIncome);
    const Decimal periods = Decimal::from_int(T);

    // Values that depend on a column only through its law's inclusion rate,
    // its P or its UIF figures: a column that shares them with the one
    // before reuses what that one worked out.
    std::optional<LawFigure> inclusionRate;
    WideMoney travelIncluded;
    WideMoney vehicleIncluded;
    WideMoney taxableIncome;
    Decimal uifBase;
    std::int16_t quotientPeriods = 0; // P of the quotient below
    Decimal q;
    double qd = 0;
    std::optional<UifTerms> uifTerms;
    WideMoney uif;

    for (std::size_t k = 0; k < result.columns.size(); ++k) {
        TaxYearFigures& column = result.columns[k];
        const std::int16_t year = inputs.taxYears[k];
        const TaxYearLaw& law = TaxYearLawOf(year);
        column.taxYear = year;

        // 1. Daily periods count the days of the column's year.
        std::int16_t P = periodsOfType;
        if (daily) {
            const rt::DayNumber lastOfFebruary = rt::DateFromParts(3, 1, year) - 1;
            P = leap.IsLeapYear(lastOfFebruary) == 1 ? kLeapYearDays : kCommonYearDays;
        }
        column.periodsPerYear = P;
        if (P != quotientPeriods) {
            q = Decimal::from_int(P) / periods;
            qd = q.to_double();
            quotientPeriods = P;
        }

        // 2. Taxable income of the periods: the travel allowance and the
        // vehicle value at the year's inclusion rate.
        if (inclusionRate != law.allowance_inclusion_rate) {
            const Decimal rate = law.allowance_inclusion_rate.value();
            travelIncluded = WideMoney::from_decimal(TA.to_decimal() * rate);
            vehicleIncluded = WideMoney::from_decimal(V.to_decimal() * rate);
            taxableIncome = S + O + C + F + travelIncluded + vehicleIncluded + B;
            uifBase = (taxableIncome - C).to_decimal(); // commission is not part of it
            inclusionRate = law.allowance_inclusion_rate;
        }
        column.travelIncluded = Money11(travelIncluded);
        column.vehicleIncluded = Money11(vehicleIncluded);
        column.taxableIncome = Money11(taxableIncome);

        // 3. UIF: the rate of the base, the base scaled to a year capped at the ceiling.
        const UifTerms terms{P, law.allowance_inclusion_rate, law.uif_annual_ceiling, law.uif_contribution_rate};
        if (uifTerms != terms) {
            uif = WideMoney();
            if (!taxableIncome.is_zero()) {
                const Decimal ceiling = law.uif_annual_ceiling.value();
                Decimal annualBase = uifBase * q;
                if (annualBase > ceiling) annualBase = ceiling;
                uif = WideMoney::from_decimal((annualBase * law.uif_contribution_rate.value()) / q);
            }
            uifTerms = terms;
        }
        column.uif = Money11(uif);

        // 4. Annual taxable income (for T periods): (taxable - deductions) x P.
        column.annualTaxable = ((taxableIncome - allDeductions) * P).to_double();

        // 5. Annual tax after the age rebates.
        CALCTAX(year, inputs.ageBand, column.annualTaxable / static_cast<double>(T), column.annualTaxBeforeRebates,
                column.primaryRebate, column.secondaryRebate, column.tertiaryRebate, column.annualTax);

        // 6. Tax of the periods before the medical tax credit.
        const WideMoney periodTaxBeforeCredit = WideMoney::from_double(column.annualTax / qd);
        column.periodTaxBeforeCredit = Money11(periodTaxBeforeCredit);

        // 7. The medical tax credit comes off the annual tax, never below 0.
        if (K != 0) {
            const WideMoney annualCredit = WideMoney::from_double(AnnualMedicalCredit(law, K));
            column.medicalCreditAnnual = Money11(annualCredit);
            const double reduced = column.annualTax - annualCredit.to_double();
            column.annualTax = reduced > 0 ? reduced : 0.0;
        }

        // 8. PAYE of the periods, not rounded.
        column.paye = column.annualTax / qd;

        // 9. The part of the period's tax that the credit removes, whole units.
        WideMoney creditPeriod;
        if (K != 0) {
            creditPeriod = rt::whole_units_round_half_away<WideMoney>(periodTaxBeforeCredit.to_double() - column.paye);
        }
        column.taxCreditPeriod = Money11(creditPeriod);

        // 10. PAYE rounded to cents.
        const WideMoney payeRounded = WideMoney::from_double(column.paye);
        column.payeRounded = Money11(payeRounded);

        // 11. and 12. Nett cash income; nett salary adds fringe benefits and the full vehicle value.
        const WideMoney nettCash = cashIncome - payeRounded - (M + uif);
        column.nettCashIncome = Money11(nettCash);
        column.nettIncome = Money11(F + V + nettCash);
    }
    return result;
}

} // namespace quorva
