#pragma once
// Tax law as data: one record per tax year holding everything the engine
// reads of that year's law (the seven income-tax brackets with their rates,
// the age rebates, the monthly medical tax credits, the UIF ceiling and
// contribution rate and the inclusion rate of travel allowance and vehicle
// value), with where its figures come from. Formulas read these records; no
// rate, threshold, rebate, credit or ceiling lives in formula code.
//
// A year without a record of its own gets the law of the newest year the
// calculator shows (kShownTaxYears[0], common/calculator_variables.h).
//
// Adding a tax year: its record in kTaxYearLaws (tax_tables.cpp) and the year
// at the head of kShownTaxYears. Nothing else names a year.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "common/calculator_variables.h"
#include "platform/base/queue.h"
#include "platform/decimal/decimal.h"

namespace quorva {

inline constexpr int kBracketRows = 7;

// One row of a year's bracket table, and the record of a tax call's bracket
// queue TTQ; annual amounts in whole units.
struct TaxBracket {
    double TTQ_LOWER = 0;   // lowest income of the row, inclusive; 0 in row 1
    double TTQ_UPPER = 0;   // highest income, inclusive; 0 in the open-ended top row
    double TTQ_AMOUNT = 0;  // tax of an income equal to the previous row's upper bound
    double TTQ_PERCENT = 0; // marginal rate in per cent, on the income above TTQ_LOWER - 1
};

// Room for one table inline: loading a year's brackets allocates nothing.
using TaxBracketQueue = rt::Queue<TaxBracket, kBracketRows>;

using BracketTable = std::array<TaxBracket, kBracketRows>;

// Annual rebates, whole units.
struct Rebates {
    double primary;
    double secondary;
    double tertiary;
};

// Monthly medical tax credits.
struct MedicalCredits {
    double first_dependant;      // one dependant
    double first_two_dependants; // two dependants together
    double each_further;         // each dependant beyond two
};

// An exact decimal figure of the law: units / 10^places. Example: 212544.00
// is {21254400, 2}, 0.8 is {8, 1}.
struct LawFigure {
    long long units;
    int places;
    rt::Decimal value() const { return rt::Decimal::from_units(units, places); }
    friend bool operator==(const LawFigure&, const LawFigure&) = default;
};

struct TaxYearLaw {
    std::int16_t year;
    const char* source; // where the figures come from
    BracketTable brackets;
    Rebates rebates;
    // None for a year before the calculator's first column: nothing reads them.
    std::optional<MedicalCredits> medical_credits;
    LawFigure uif_annual_ceiling;       // the most of a year's income that UIF is taken from
    LawFigure uif_contribution_rate;    // the employee's share of that income
    LawFigure allowance_inclusion_rate; // the taxed part of travel allowance and vehicle value
};

// The records, oldest year first.
std::span<const TaxYearLaw> TaxYearLaws();

// The law of `year`: its own record in `laws`, or when it has none the
// record of `fallbackYear`. The defaults are the program's records and its
// newest shown year (which the records must hold); a test may hand in a
// list of its own.
const TaxYearLaw& TaxYearLawOf(std::int16_t year, std::span<const TaxYearLaw> laws = TaxYearLaws(),
                               std::int16_t fallbackYear = kShownTaxYears[0]);

// Appends `law`'s seven bracket rows to TTQ, row 1 first, and touches
// nothing else.
void LoadTaxTable(const TaxYearLaw& law, TaxBracketQueue& TTQ);

// The loaders by their routine names: each appends its year's seven rows.
// 2019 and 2020 append the same rows.
void LOADTAXTABLE2019(TaxBracketQueue& TTQ);
void LOADTAXTABLE2020(TaxBracketQueue& TTQ);
void LOADTAXTABLE2021(TaxBracketQueue& TTQ);
void LOADTAXTABLE2022(TaxBracketQueue& TTQ);
void LOADTAXTABLE2023(TaxBracketQueue& TTQ);
void LOADTAXTABLE2024(TaxBracketQueue& TTQ);

inline constexpr int kMonthsPerYear = 12;
// The annual medical tax credit of `law` for `dependants` (0 gives 0; a
// year without credits gives 0).
double AnnualMedicalCredit(const TaxYearLaw& law, unsigned dependants);

} // namespace quorva
