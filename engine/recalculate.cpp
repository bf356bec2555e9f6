#include "engine/recalculate.h"

#include <charconv>
#include <string>

#include "common/globals.h"
#include "engine/calctax.h"
#include "engine/tax_tables.h"

namespace quorva {

namespace {

using rt::Decimal;
using rt::Money11;

struct PeriodKind {
    char letter;
    std::int16_t periodsPerYear;
};
constexpr PeriodKind kPeriodKinds[] = {{'D', 365}, {'W', 52}, {'M', 12}, {'A', 1}};
constexpr char kDefaultPeriodType = 'M';
constexpr char kDailyPeriodType = 'D';
constexpr std::int16_t kCommonYearDays = 365;
constexpr std::int16_t kLeapYearDays = 366;

// Stores into a money amount (rounding half away from zero at cents),
// without its 11-digit limit.
Decimal StoreCents(const Decimal& value) { return value.round_half_away(2); }
Decimal StoreCents(double value) { return Decimal::from_double(value).round_half_away(2); }

int NumericTaxYear()
{
    const std::string text = G_TAXYEAR.trimmed();
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    int year = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), year);
    return year;
}

} // namespace

std::int16_t PeriodsPerYear(char periodType)
{
    for (const PeriodKind& kind : kPeriodKinds) {
        if (kind.letter == periodType) return kind.periodsPerYear;
    }
    return PeriodsPerYear(kDefaultPeriodType);
}

std::uint8_t RECALCULATE(IncomeCalcVariables& v, const LeapYearHelper& leap)
{
    const CalculatorInputs& in = v.inputs;
    const Decimal S = in.L_MONTHLYSALARY.to_decimal();
    const Decimal O = in.L_OVERTIME.to_decimal();
    const Decimal C = in.L_OTHERTAXABLE.to_decimal();
    const Decimal F = in.L_FRINGEBENEFITS.to_decimal();
    const Decimal B = in.L_ALLOTHER.to_decimal();
    const Decimal TA = in.L_ALLTRAVEL.to_decimal();
    const Decimal V = in.L_PROVIDEDVEHICLE.to_decimal();
    const Decimal PN = in.L_CONTRPENSION.to_decimal();
    const Decimal RA = in.L_CONTRRETIREMENT.to_decimal();
    const Decimal M = in.L_CONTRMEDEMPE.to_decimal();
    const unsigned K = in.L_DEPENDANTS;
    const std::int16_t T = v.L_PERIODCALC;
    const char periodType = v.L_PERIODTYPE.view()[0];
    const bool daily = periodType == kDailyPeriodType;

    v.L_PERIODSPERYEAR = PeriodsPerYear(periodType);

    const Decimal travelIncluded = StoreCents(TA * AllowanceInclusionRate());
    const Decimal vehicleIncluded = StoreCents(V * AllowanceInclusionRate());
    const Decimal allDeductions = PN + RA;
    const Decimal cashIncome = S + O + C + TA + B - PN - RA; // travel at full value; F and V are not cash
    v.L_TRAVELINCL = Money11::from_decimal(travelIncluded);
    v.L_VEHICLEINCL = Money11::from_decimal(vehicleIncluded);
    v.L_ALLDEDUCTIONS = Money11::from_decimal(allDeductions);
    v.L_CASHINCOME = Money11::from_decimal(cashIncome);

    // The same for every column.
    const Decimal taxableIncome = S + O + C + F + travelIncluded + vehicleIncluded + B;
    const Decimal uifBase = taxableIncome - C; // commission is not part of it
    const Decimal periods = Decimal::from_int(T);

    const int newestYear = NumericTaxYear();
    for (int k = 0; k < kTaxYearColumns; ++k) {
        const auto column = static_cast<std::size_t>(k);
        v.L_COLUMN = static_cast<std::int16_t>(k + 1);

        // 1. Daily periods count the days of the column's year.
        if (daily) {
            const int year = newestYear - k;
            const rt::DayNumber lastOfFebruary = rt::DateFromParts(3, 1, year) - 1;
            v.L_PERIODSPERYEAR = leap.IsLeapYear(lastOfFebruary) == 1 ? kLeapYearDays : kCommonYearDays;
        }
        const Decimal P = Decimal::from_int(v.L_PERIODSPERYEAR);
        const Decimal q = P / periods;
        const double qd = q.to_double();

        // 2. Taxable income of the periods.
        v.L_TAXABLEINCOME[column] = Money11::from_decimal(taxableIncome);

        // 3. UIF: 1 % of the base, the base scaled to a year capped at the ceiling.
        Decimal uif;
        if (!taxableIncome.is_zero()) {
            Decimal annualBase = uifBase * q;
            if (annualBase > UifAnnualCeiling()) annualBase = UifAnnualCeiling();
            uif = StoreCents((annualBase * UifContributionRate()) / q);
        }
        v.L_UIF[column] = Money11::from_decimal(uif);

        // 4. Annual taxable income (for T periods): (taxable - deductions) x P.
        v.L_ANNUALTAXABLE[column] = ((taxableIncome - allDeductions) * P).to_double();

        // 5. Annual tax after the age rebates.
        CALCTAX(v.L_TAXYEARS[column], v.L_AGERANGE, v.L_ANNUALTAXABLE[column] / static_cast<double>(T),
                v.L_ANNUALTAXBEFOREREBATES[column], v.L_PRIMARYREBATE[column], v.L_SECONDARYREBATE[column],
                v.L_TERTIARYREBATE[column], v.L_ANNUALTAX[column]);

        // 6. Tax of the periods before the medical tax credit.
        const Decimal periodTaxBeforeCredit = StoreCents(v.L_ANNUALTAX[column] / qd);
        v.L_PERIODTAXBEFORECREDIT[column] = Money11::from_decimal(periodTaxBeforeCredit);

        // 7. The medical tax credit comes off the annual tax, never below 0.
        if (K != 0) {
            const Decimal annualCredit = StoreCents(AnnualMedicalCredit(k, K));
            v.L_MEDICALCREDITANNUAL = Money11::from_decimal(annualCredit);
            const double reduced = v.L_ANNUALTAX[column] - annualCredit.to_double();
            v.L_ANNUALTAX[column] = reduced > 0 ? reduced : 0.0;
        }

        // 8. PAYE of the periods, not rounded.
        v.TAX_CALC_PAYABLE_MONTHLY[column] = v.L_ANNUALTAX[column] / qd;

        // 9. The part of the period's tax that the credit removes, whole units.
        Decimal creditPeriod;
        if (K != 0) {
            creditPeriod = Decimal::from_double(periodTaxBeforeCredit.to_double() - v.TAX_CALC_PAYABLE_MONTHLY[column])
                               .round_half_away(0);
        }
        v.L_TAXCREDITPERIOD[column] = Money11::from_decimal(creditPeriod);

        // 10. PAYE rounded to cents.
        const Decimal payeRounded = StoreCents(v.TAX_CALC_PAYABLE_MONTHLY[column]);
        v.L_PAYEROUNDED[column] = Money11::from_decimal(payeRounded);

        // 11. and 12. Nett cash income; nett salary adds fringe benefits and the full vehicle value.
        const Decimal nettCash = cashIncome - payeRounded - (M + uif);
        v.L_NETTCASHINCOME[column] = Money11::from_decimal(nettCash);
        v.L_NETTINCOME[column] = Money11::from_decimal(F + V + nettCash);
    }
    return 0;
}

} // namespace quorva
