#pragma once
// The calculation: the calculator's inputs in, the figures of its tax-year
// columns out (taxable income, allowable deductions, UIF, PAYE, medical tax
// credit, nett cash income and nett salary, all for the entered periods,
// with the working values that lead to them). It knows no window, reads no
// global and keeps nothing between calls; the law of each column's year
// comes from engine/tax_tables.h, its annual tax from CALCTAX.
//
// Choices:
//   - A period type other than 'D', 'W', 'M' and 'A' (a blank before the
//     calculator's set-up) is taken as 'M', the calculator's default.
//   - times ("Times") is 1 or more; the calculator's spin keeps it so.
//   - Daily periods count the days of each column's own year (366 in a
//     year whose February has 29 days).
//   - Every amount is worked out in money amounts of 18 digits (and decimal
//     work values for the UIF quotients), with the same roundings at the
//     same steps as the 11-digit amounts, so a sum that does not fit 11
//     digits (a taxable income of several very large amounts, a daily
//     amount over 366 days) never wraps or loses digits on its way to a
//     result that does fit. A figure that cannot hold its value is left in
//     the money overflow state (overflow() true), for the window to show
//     instead of a number. An input amount in the overflow state makes the
//     figures it feeds overflow too.

#include <array>
#include <cstdint>

#include "common/calculator_variables.h"
#include "engine/leap_year.h"

namespace quorva {

struct CalculationInputs {
    CalculatorInputs amounts;                 // per entered period, and the dependants
    char periodType = 'M';                    // 'D', 'W', 'M' or 'A'
    std::int16_t times = 1;                   // T: periods the amounts cover
    std::uint8_t ageBand = 1;                 // 1 under 65, 2 65 or older, 3 75 or older
    TaxYearColumns taxYears = kShownTaxYears; // the year of each column, newest first
};

// The figures of one tax-year column.
struct TaxYearFigures {
    std::int16_t taxYear = 0;
    rt::Money11 taxableIncome;
    rt::Money11 uif;
    double paye = 0;             // PAYE of the periods, not rounded
    rt::Money11 payeRounded;     // PAYE to cents
    rt::Money11 taxCreditPeriod; // the part of the periods' tax the medical credit removes, whole units
    rt::Money11 nettCashIncome;
    rt::Money11 nettIncome; // shown as "Nett Salary"

    // Working values.
    std::int16_t periodsPerYear = 0; // P
    rt::Money11 travelIncluded;      // the taxed part of the travel allowance
    rt::Money11 vehicleIncluded;     // the taxed part of the vehicle value
    double annualTaxable = 0;        // (taxable income - deductions) x P
    double annualTaxBeforeRebates = 0;
    double primaryRebate = 0;
    double secondaryRebate = 0;
    double tertiaryRebate = 0;
    double annualTax = 0; // after the rebates and the medical credit
    rt::Money11 periodTaxBeforeCredit;
    rt::Money11 medicalCreditAnnual; // 0.00 without dependants
};

struct CalculationResult {
    rt::Money11 allowableDeductions; // the same in every column
    rt::Money11 cashIncome;          // before PAYE, UIF and medical contributions
    std::array<TaxYearFigures, kTaxYearColumns> columns{};
};

CalculationResult Calculate(const CalculationInputs& inputs, const LeapYearHelper& leap);

// Periods per year of a period-type letter: 365 'D', 52 'W', 12 'M', 1 'A';
// any other letter counts as 'M'.
std::int16_t PeriodsPerYear(char periodType);
// True for the four period-type letters 'D', 'W', 'M' and 'A'.
bool IsPeriodType(char letter);

} // namespace quorva
