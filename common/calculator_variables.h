#pragma once
// The calculator procedure's variables: its inputs group, the period and age
// choices, the three tax-year result columns and the working values of the
// recalculation. The calculator window binds its controls to these; the
// recalculation (engine/recalculate.h) reads the inputs and writes the rest.
// Beside them, two lists that several places read: the tax years shown and
// the ten entered amounts.
//
// Columns: element [0] is the newest tax year shown (kShownTaxYears[0]),
// [2] the oldest. Amounts are rt::Money11 (up to 999,999,999.99); a result
// that cannot fit is held in the money overflow state (see
// platform/decimal/decimal.h).

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"

namespace quorva {

inline constexpr int kTaxYearColumns = 3;

// The tax year of each column, newest first.
using TaxYearColumns = std::array<std::int16_t, kTaxYearColumns>;

// The tax years the calculator shows, newest first: the one list of them.
// The window's title and column heads, the newest year G_TAXYEAR, the
// report filter's year range, the recalc tool's columns and the year whose
// law serves a year without a record of its own (engine/tax_tables.h) are
// all derived from it. A year shown needs its record in engine/tax_tables.cpp.
inline constexpr TaxYearColumns kShownTaxYears = {2024, 2023, 2022};

static_assert(kShownTaxYears[0] >= 1000 && kShownTaxYears[0] <= 9999, "G_TAXYEAR holds the year in 4 characters");
static_assert(kShownTaxYears[1] == kShownTaxYears[0] - 1 && kShownTaxYears[2] == kShownTaxYears[1] - 1,
              "the columns show consecutive years");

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

// The ten entered amounts, in the window's order: the variable their amount
// spin shows, the name the recalc tool reads them by and the input itself.
struct AmountInput {
    std::string_view variable;
    std::string_view key;
    rt::Money11 CalculatorInputs::*member;
};

inline constexpr AmountInput kAmountInputs[] = {
    {"L:MONTHLYSALARY", "salary", &CalculatorInputs::L_MONTHLYSALARY},
    {"L:OTHERTAXABLE", "commission", &CalculatorInputs::L_OTHERTAXABLE},
    {"L:OVERTIME", "overtime", &CalculatorInputs::L_OVERTIME},
    {"L:FRINGEBENEFITS", "fringe", &CalculatorInputs::L_FRINGEBENEFITS},
    {"L:ALLOTHER", "bonus", &CalculatorInputs::L_ALLOTHER},
    {"L:ALLTRAVEL", "travel", &CalculatorInputs::L_ALLTRAVEL},
    {"L:PROVIDEDVEHICLE", "vehicle", &CalculatorInputs::L_PROVIDEDVEHICLE},
    {"L:CONTRPENSION", "pension", &CalculatorInputs::L_CONTRPENSION},
    {"L:CONTRRETIREMENT", "retirement", &CalculatorInputs::L_CONTRRETIREMENT},
    {"L:CONTRMEDEMPE", "medical", &CalculatorInputs::L_CONTRMEDEMPE},
};

using MoneyColumns = std::array<rt::Money11, kTaxYearColumns>;
using RealColumns = std::array<double, kTaxYearColumns>;

struct IncomeCalcVariables {
    CalculatorInputs inputs;

    rt::FixedString<1> L_PERIODTYPE;        // "D", "W", "M" or "A"; one blank at start
    std::int16_t L_PERIODCALC = 1;          // "Times": periods the amounts cover
    std::uint8_t L_AGERANGE = 0;            // 1 under 65, 2 65 or older, 3 75 or older
    TaxYearColumns L_TAXYEARS{0, 0, 0};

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
