#pragma once
// The calculator procedure's variables: its inputs group, the period and age
// choices, the three tax-year result columns and the working values of the
// recalculation. The calculator window binds its controls to these; the
// recalculation (engine/recalculate.h) reads the inputs and writes the rest.
//
// Columns: element [0] is the newest tax year (2024), [2] the oldest (2022).
// Amounts are rt::Money11 (up to 999,999,999.99); a result that cannot fit
// is held in the money overflow state (see platform/decimal/decimal.h).

#include <array>
#include <cstdint>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"

namespace quorva {

inline constexpr int kTaxYearColumns = 3;

// The inputs group, one record, every field cleared at the start; all
// amounts are per entered period. The four amounts without a control stay
// 0.00 and take no part in the calculation.
struct CalculatorInputs {
    std::uint8_t L_DEPENDANTS = 0;   // medical aid dependants, 0 to 255
    rt::Money11 L_MONTHLYSALARY;     // basic salary
    rt::Money11 L_OVERTIME;          // overtime
    rt::Money11 L_OTHERTAXABLE;      // commission
    rt::Money11 L_FRINGEBENEFITS;    // fringe benefits including medical
    rt::Money11 L_ALLTRAVEL;         // travel allowance
    rt::Money11 L_ALLOTHER;          // bonus
    rt::Money11 L_CONTRPENSION;      // pension contributions
    rt::Money11 L_CONTRRETIREMENT;   // retirement annuity contributions
    rt::Money11 L_CONTRMEDEMPE;      // employee medical contributions
    rt::Money11 L_CONTRMEDEMPR;      // employer medical contributions (no control)
    rt::Money11 L_LOANREPAY;         // loan repayment (no control)
    rt::Money11 L_PROVIDEDVEHICLE;   // company vehicle value
    rt::Money11 L_FEES;              // fees (no control)
    rt::Money11 L_NONTAXABLE;        // non-taxable income (no control)
};

using MoneyColumns = std::array<rt::Money11, kTaxYearColumns>;
using RealColumns = std::array<double, kTaxYearColumns>;

struct IncomeCalcVariables {
    CalculatorInputs inputs;

    rt::FixedString<1> L_PERIODTYPE;        // "D", "W", "M" or "A"; one blank at start
    std::int16_t L_PERIODCALC = 1;          // "Times": periods the amounts cover
    std::uint8_t L_AGERANGE = 0;            // 1 under 65, 2 65 or older, 3 75 or older
    std::array<std::int16_t, kTaxYearColumns> L_TAXYEARS{0, 0, 0};

    // Result columns.
    MoneyColumns L_TAXABLEINCOME{};
    rt::Money11 L_ALLDEDUCTIONS;            // one value, shown in all three columns
    RealColumns TAX_CALC_PAYABLE_MONTHLY{}; // PAYE of the periods, not rounded
    MoneyColumns L_UIF{};
    MoneyColumns L_TAXCREDITPERIOD{};       // whole units
    MoneyColumns L_NETTINCOME{};            // shown as "Nett Salary"
    MoneyColumns L_NETTCASHINCOME{};

    // Working values of the recalculation; recomputed on every run before
    // they are read, never read elsewhere.
    std::int16_t L_PERIODSPERYEAR = 0;
    rt::Money11 L_TRAVELINCL;
    rt::Money11 L_VEHICLEINCL;
    rt::Money11 L_CASHINCOME;
    RealColumns L_ANNUALTAXABLE{};
    RealColumns L_ANNUALTAX{};
    MoneyColumns L_PERIODTAXBEFORECREDIT{};
    rt::Money11 L_MEDICALCREDITANNUAL;
    MoneyColumns L_PAYEROUNDED{};
    RealColumns L_ANNUALTAXBEFOREREBATES{};
    RealColumns L_PRIMARYREBATE{};
    RealColumns L_SECONDARYREBATE{};
    RealColumns L_TERTIARYREBATE{};
    std::int16_t L_COLUMN = 0;              // column counter, 1 to 3
};

} // namespace quorva
