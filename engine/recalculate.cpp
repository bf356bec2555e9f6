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

int NumericTaxYear()
{
    const std::string text = G_TAXYEAR.trimmed();
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    int year = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), year);
    return year;
}

// Stores a double as a whole number of units (rounded half away from zero).
WideMoney WholeUnits(double value)
{
    const auto whole = rt::Money<16, 0>::from_double(value);
    constexpr long long kCentsPerUnit = 100;
    constexpr long long kBeyondWide = 1000000000000000000LL; // 10^18 cents: an overflow amount
    if (whole.overflow()) return WideMoney::from_units(whole.sign() * kBeyondWide);
    return WideMoney::from_units(whole.units() * kCentsPerUnit); // below 10^18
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
    const std::int16_t T = v.L_PERIODCALC;
    const char periodType = v.L_PERIODTYPE.view()[0];
    const bool daily = periodType == kDailyPeriodType;

    v.L_PERIODSPERYEAR = PeriodsPerYear(periodType);

    const WideMoney travelIncluded = WideMoney::from_decimal(TA.to_decimal() * AllowanceInclusionRate());
    const WideMoney vehicleIncluded = WideMoney::from_decimal(V.to_decimal() * AllowanceInclusionRate());
    const WideMoney allDeductions = PN + RA;
    const WideMoney cashIncome = S + O + C + TA + B - PN - RA; // travel at full value; F and V are not cash
    v.L_TRAVELINCL = Money11(travelIncluded);
    v.L_VEHICLEINCL = Money11(vehicleIncluded);
    v.L_ALLDEDUCTIONS = Money11(allDeductions);
    v.L_CASHINCOME = Money11(cashIncome);

    // The same in every column.
    const WideMoney taxableIncome = S + O + C + F + travelIncluded + vehicleIncluded + B;
    const Money11 shownTaxableIncome(taxableIncome);
    const Decimal uifBase = (taxableIncome - C).to_decimal(); // commission is not part of it
    const Decimal periods = Decimal::from_int(T);

    const int newestYear = NumericTaxYear();
    std::int16_t quotientPeriods = 0; // P of the quotient below
    Decimal q;
    double qd = 0;
    WideMoney uif; // of the quotient q
    for (int k = 0; k < kTaxYearColumns; ++k) {
        const auto column = static_cast<std::size_t>(k);
        v.L_COLUMN = static_cast<std::int16_t>(k + 1);

        // 1. Daily periods count the days of the column's year.
        if (daily) {
            const int year = newestYear - k;
            const rt::DayNumber lastOfFebruary = rt::DateFromParts(3, 1, year) - 1;
            v.L_PERIODSPERYEAR = leap.IsLeapYear(lastOfFebruary) == 1 ? kLeapYearDays : kCommonYearDays;
        }
        // The quotient and the UIF depend on the column only through P: an
        // earlier column with the same P has worked them out already.
        const std::int16_t P = v.L_PERIODSPERYEAR;
        if (P != quotientPeriods) {
            q = Decimal::from_int(P) / periods;
            qd = q.to_double();
            quotientPeriods = P;

            // 3. UIF: 1 % of the base, the base scaled to a year capped at the ceiling.
            uif = WideMoney();
            if (!taxableIncome.is_zero()) {
                Decimal annualBase = uifBase * q;
                if (annualBase > UifAnnualCeiling()) annualBase = UifAnnualCeiling();
                uif = WideMoney::from_decimal((annualBase * UifContributionRate()) / q);
            }
        }

        // 2. Taxable income of the periods.
        v.L_TAXABLEINCOME[column] = shownTaxableIncome;
        v.L_UIF[column] = Money11(uif);

        // 4. Annual taxable income (for T periods): (taxable - deductions) x P.
        v.L_ANNUALTAXABLE[column] = ((taxableIncome - allDeductions) * P).to_double();

        // 5. Annual tax after the age rebates.
        CALCTAX(v.L_TAXYEARS[column], v.L_AGERANGE, v.L_ANNUALTAXABLE[column] / static_cast<double>(T),
                v.L_ANNUALTAXBEFOREREBATES[column], v.L_PRIMARYREBATE[column], v.L_SECONDARYREBATE[column],
                v.L_TERTIARYREBATE[column], v.L_ANNUALTAX[column]);

        // 6. Tax of the periods before the medical tax credit.
        const WideMoney periodTaxBeforeCredit = WideMoney::from_double(v.L_ANNUALTAX[column] / qd);
        v.L_PERIODTAXBEFORECREDIT[column] = Money11(periodTaxBeforeCredit);

        // 7. The medical tax credit comes off the annual tax, never below 0.
        if (K != 0) {
            const WideMoney annualCredit = WideMoney::from_double(AnnualMedicalCredit(k, K));
            v.L_MEDICALCREDITANNUAL = Money11(annualCredit);
            const double reduced = v.L_ANNUALTAX[column] - annualCredit.to_double();
            v.L_ANNUALTAX[column] = reduced > 0 ? reduced : 0.0;
        }

        // 8. PAYE of the periods, not rounded.
        v.TAX_CALC_PAYABLE_MONTHLY[column] = v.L_ANNUALTAX[column] / qd;

        // 9. The part of the period's tax that the credit removes, whole units.
        WideMoney creditPeriod;
        if (K != 0) {
            creditPeriod = WholeUnits(periodTaxBeforeCredit.to_double() - v.TAX_CALC_PAYABLE_MONTHLY[column]);
        }
        v.L_TAXCREDITPERIOD[column] = Money11(creditPeriod);

        // 10. PAYE rounded to cents.
        const WideMoney payeRounded = WideMoney::from_double(v.TAX_CALC_PAYABLE_MONTHLY[column]);
        v.L_PAYEROUNDED[column] = Money11(payeRounded);

        // 11. and 12. Nett cash income; nett salary adds fringe benefits and the full vehicle value.
        const WideMoney nettCash = cashIncome - payeRounded - (M + uif);
        v.L_NETTCASHINCOME[column] = Money11(nettCash);
        v.L_NETTINCOME[column] = Money11(F + V + nettCash);
    }
    return 0;
}

} // namespace quorva
