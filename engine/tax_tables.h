#pragma once
// Tax law as data: the income-tax brackets and age rebates of the tax years
// 2019 to 2024, the monthly medical tax credits of the calculator's three
// columns, and the UIF and fringe-benefit inclusion figures. Formulas read
// these tables; no rate or threshold lives in formula code.
//
// The table loaders append one year's seven bracket rows to a tax call's
// bracket queue; a year outside 2019 to 2023 gets the 2024 table and rebates.

#include <array>
#include <cstdint>

#include "platform/base/queue.h"
#include "platform/decimal/decimal.h"

namespace quorva {

// One row of a tax call's bracket queue TTQ; annual amounts in whole units.
struct TaxBracket {
    double TTQ_LOWER = 0;   // lowest income of the row, inclusive; 0 in row 1
    double TTQ_UPPER = 0;   // highest income, inclusive; 0 in the open-ended top row
    double TTQ_AMOUNT = 0;  // tax of an income equal to the previous row's upper bound
    double TTQ_PERCENT = 0; // marginal rate in per cent, on the income above TTQ_LOWER - 1
};

inline constexpr int kBracketRows = 7;

// Room for one table inline: loading a year's brackets allocates nothing.
using TaxBracketQueue = rt::Queue<TaxBracket, kBracketRows>;

// Bounds and fixed amount of one bracket row; the rate comes from the
// row's position (one set of seven rates serves every table).
struct BracketBounds {
    double lower;
    double upper; // 0 in the open-ended top row
    double amount;
};

struct TaxTable {
    std::array<BracketBounds, kBracketRows> rows;
};

// Annual rebates of one tax year, whole units.
struct RebateRow {
    std::int16_t year;
    double primary;
    double secondary;
    double tertiary;
};

// The marginal rate of each row, in per cent.
extern const std::array<double, kBracketRows> kBracketPercent;

extern const TaxTable kTaxTable2019And2020;
extern const TaxTable kTaxTable2021;
extern const TaxTable kTaxTable2022;
extern const TaxTable kTaxTable2023;
extern const TaxTable kTaxTable2024;

// The loaders: each appends its year's seven rows to TTQ, row 1 first, and
// touches nothing else. 2019 and 2020 append the same rows.
void LOADTAXTABLE2019(TaxBracketQueue& TTQ);
void LOADTAXTABLE2020(TaxBracketQueue& TTQ);
void LOADTAXTABLE2021(TaxBracketQueue& TTQ);
void LOADTAXTABLE2022(TaxBracketQueue& TTQ);
void LOADTAXTABLE2023(TaxBracketQueue& TTQ);
void LOADTAXTABLE2024(TaxBracketQueue& TTQ);

// Runs the loader of `year` (2019 to 2023 their own, any other year 2024's).
void LoadTaxTableOfYear(std::int16_t year, TaxBracketQueue& TTQ);
// The rebates of `year` by the same rule.
const RebateRow& RebatesOfYear(std::int16_t year);

// Monthly medical tax credits of one calculator column.
struct MedicalCreditRow {
    std::int16_t year;            // the tax year the column holds
    double first_dependant;       // one dependant
    double first_two_dependants;  // two dependants together
    double each_further;          // each dependant beyond two
};
inline constexpr int kMonthsPerYear = 12;
// Column 1 (index 0) is the newest year.
extern const std::array<MedicalCreditRow, 3> kMedicalCreditByColumn;
// The annual credit of column `column` (0-based) for `dependants` (> 0).
double AnnualMedicalCredit(int column, unsigned dependants);

// UIF: the annual ceiling of the contribution base and the contribution
// rate; travel allowance and vehicle value are taxed at the inclusion rate.
const rt::Decimal& UifAnnualCeiling();       // 212544.00
const rt::Decimal& UifContributionRate();    // 0.01
const rt::Decimal& AllowanceInclusionRate(); // 0.8

} // namespace quorva
