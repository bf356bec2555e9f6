// The law of each tax year and the loaders that put its brackets into a
// bracket queue.

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/tax_tables.h"

namespace {

using namespace quorva;

// Runs one loader into a fresh queue and copies its rows out, so each call sees only that loader's
// rows and nothing appended by an earlier call.
std::vector<TaxBracket> Loaded(void (*loader)(TaxBracketQueue&))
{
    TaxBracketQueue TTQ;
    loader(TTQ);
    return {TTQ.rows().begin(), TTQ.rows().end()};
}

// Goes through the year lookup instead: TaxYearLawOf picks the year's record and LoadTaxTable
// loads its brackets. The tests compare the result with the direct loaders to check which table a
// year gets.
std::vector<TaxBracket> LoadedForYear(std::int16_t year)
{
    TaxBracketQueue TTQ;
    LoadTaxTable(TaxYearLawOf(year), TTQ);
    return {TTQ.rows().begin(), TTQ.rows().end()};
}

// Compares the four bracket fields row by row with exact equality. Lists of different lengths are
// unequal before any row is read.
bool SameRows(const std::vector<TaxBracket>& a, const std::vector<TaxBracket>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].TTQ_LOWER != b[i].TTQ_LOWER || a[i].TTQ_UPPER != b[i].TTQ_UPPER ||
            a[i].TTQ_AMOUNT != b[i].TTQ_AMOUNT || a[i].TTQ_PERCENT != b[i].TTQ_PERCENT) {
            return false;
        }
    }
    return true;
}

// Each loader must give seven rows. The first starts at 0 with no tax below it, the last has an
// upper bound of 0 for an open top, and the rates rise 18 to 45 in the same seven steps every
// year.
TEST(TaxTables, EveryTableIsSevenContiguousRowsWithAnOpenTop)
{
    for (auto loader : {LOADTAXTABLE2019, LOADTAXTABLE2020, LOADTAXTABLE2021, LOADTAXTABLE2022,
                        LOADTAXTABLE2023, LOADTAXTABLE2024}) {
        const auto rows = Loaded(loader);
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[0].TTQ_LOWER, 0);
        EXPECT_EQ(rows[0].TTQ_AMOUNT, 0);
        EXPECT_EQ(rows[6].TTQ_UPPER, 0);
        const std::array<double, 7> rates = {18, 26, 31, 36, 39, 41, 45};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].TTQ_PERCENT, rates[i]);
            if (i > 0) {
                // The rows must touch with no gap or overlap. For example, the 2022 first row ends
                // at 216200, so its second row must start at 216201.
                EXPECT_EQ(rows[i].TTQ_LOWER, rows[i - 1].TTQ_UPPER + 1);
            }
        }
    }
}

// The amount of a row is the whole tax on income up to the previous row's upper bound.
TEST(TaxTables, AmountsAreTheTaxUpToThePreviousRow)
{
    // From 2021 on exactly; the 2019/2020 table holds rows 4, 6 and 7 rounded.
    for (auto loader : {LOADTAXTABLE2019, LOADTAXTABLE2021, LOADTAXTABLE2022, LOADTAXTABLE2023, LOADTAXTABLE2024}) {
        const auto rows = Loaded(loader);
        const bool rounded = loader == LOADTAXTABLE2019;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const TaxBracket& prev = rows[i - 1];
            // The previous row's width counts from one below its lower bound, or from 0 for the
            // first row. For example, the 2022 first row is 0 to 216200 at 18, so the second row's
            // amount must be 18 * 216200 / 100 = 38916.
            const double base = prev.TTQ_LOWER > 0 ? prev.TTQ_LOWER - 1 : 0;
            const double derived = prev.TTQ_AMOUNT + prev.TTQ_PERCENT * (prev.TTQ_UPPER - base) / 100;
            if (rounded) {
                EXPECT_NEAR(rows[i].TTQ_AMOUNT, derived, 0.5) << i;
            } else {
                EXPECT_NEAR(rows[i].TTQ_AMOUNT, derived, 1e-6) << i;
            }
        }
    }
    // The rounded rows are pinned to their stored figures, so the looser 0.5 tolerance cannot hide
    // a changed value.
    const auto old = Loaded(LOADTAXTABLE2019);
    EXPECT_EQ(old[3].TTQ_AMOUNT, 100263);
    EXPECT_EQ(old[5].TTQ_AMOUNT, 207448);
    EXPECT_EQ(old[6].TTQ_AMOUNT, 532041);
}

// A loader must append its rows after what the queue already holds. One row is staged in buffer
// and added with append() first, so the 2022 table lands at rows 1 to 7.
TEST(TaxTables, LoadersAppendWithoutTouchingEarlierRows)
{
    TaxBracketQueue TTQ;
    TTQ.buffer.TTQ_LOWER = 5;
    TTQ.append();
    LOADTAXTABLE2022(TTQ);
    ASSERT_EQ(TTQ.count(), 8u);
    EXPECT_EQ(TTQ.rows()[0].TTQ_LOWER, 5);
    EXPECT_EQ(TTQ.rows()[1].TTQ_UPPER, 216200);
}

// Years 2024, 2025 and 2018, and the nonsense years 0 and -1, all get the 2024 brackets and
// rebates.
TEST(TaxTables, YearsOutside2019To2023UseThe2024TableAndRebates)
{
    const auto table2024 = Loaded(LOADTAXTABLE2024);
    for (std::int16_t year : {2024, 2025, 2018, 0, -1}) {
        EXPECT_TRUE(SameRows(LoadedForYear(year), table2024)) << year;
        const Rebates& rebates = TaxYearLawOf(year).rebates;
        EXPECT_EQ(rebates.primary, 17235);
        EXPECT_EQ(rebates.secondary, 9444);
        EXPECT_EQ(rebates.tertiary, 3145);
    }
    EXPECT_TRUE(SameRows(LoadedForYear(2023), Loaded(LOADTAXTABLE2023)));
    // 2023 has its own brackets. Its second row starts at 226001, where the 2022 table's starts at
    // 216201.
    EXPECT_EQ(LoadedForYear(2023)[1].TTQ_LOWER, 226001);
}

TEST(TaxTables, Years2019And2020ShareBracketsButNotRebates)
{
    // 2019 and 2020 load identical rows through the year lookup, yet each year keeps its own
    // rebates.
    EXPECT_TRUE(SameRows(LoadedForYear(2019), LoadedForYear(2020)));
    const Rebates& r2019 = TaxYearLawOf(2019).rebates;
    const Rebates& r2020 = TaxYearLawOf(2020).rebates;
    EXPECT_EQ(r2019.primary, 14067);
    EXPECT_EQ(r2019.secondary, 7713);
    EXPECT_EQ(r2019.tertiary, 2574);
    EXPECT_EQ(r2020.primary, 14220);
    EXPECT_EQ(r2020.secondary, 7794);
    EXPECT_EQ(r2020.tertiary, 2601);
}

// The credit grows by the same step for each dependant after the second. For 2024, three
// dependants give 11688 = 8736 + 2952, and 255 give 8736 + 253 * 2952 = 755592. Zero dependants
// give 0.
TEST(MedicalCredits, AnnualCreditsByYearAndDependants)
{
    struct Row {
        std::int16_t year;
        unsigned dependants;
        double annual;
    };
    const Row rows[] = {
        {2024, 0, 0}, {2024, 1, 4368}, {2024, 2, 8736}, {2024, 3, 11688}, {2024, 255, 755592},
        {2023, 1, 4164}, {2023, 2, 8328}, {2023, 3, 11136}, {2023, 255, 718752},
        {2022, 1, 3984}, {2022, 2, 7968}, {2022, 3, 10656}, {2022, 255, 688032},
        {2021, 3, 0}, // no credits recorded for a year before the first column
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AnnualMedicalCredit(TaxYearLawOf(row.year), row.dependants), row.annual)
            << row.year << ", " << row.dependants << " dependants";
    }
}

// Every year the calculator shows has a whole record of its own: no shown
// column runs on another year's law or without its credits.
TEST(TaxYearLaws, EveryShownYearHasItsOwnFullRecord)
{
    // Each year in kShownTaxYears must map to a record that names that same year, carries medical
    // credits and has a non-empty source string.
    for (std::int16_t year : kShownTaxYears) {
        const TaxYearLaw& law = TaxYearLawOf(year);
        EXPECT_EQ(law.year, year);
        EXPECT_TRUE(law.medical_credits.has_value()) << year;
        EXPECT_NE(std::string(law.source), "") << year;
    }
}

TEST(TaxYearLaws, RecordsRunOldestToNewestOncePerYearWithTheCalculatorsFigures)
{
    // TaxYearLaws holds exactly six records, 2019 to 2024 in order. The UIF ceiling, UIF rate and
    // allowance inclusion rate are the same in every year.
    const auto laws = TaxYearLaws();
    ASSERT_EQ(laws.size(), 6u);
    for (std::size_t i = 0; i < laws.size(); ++i) {
        EXPECT_EQ(laws[i].year, 2019 + static_cast<int>(i));
        // value() and the dereferenced parse both assume the figure is present. The comparison is
        // between Decimals, so it is exact and not subject to double rounding.
        EXPECT_EQ(laws[i].uif_annual_ceiling.value(), *rt::Decimal::parse("212544.00"));
        EXPECT_EQ(laws[i].uif_contribution_rate.value(), *rt::Decimal::parse("0.01"));
        EXPECT_EQ(laws[i].allowance_inclusion_rate.value(), *rt::Decimal::parse("0.8"));
    }
}

} // namespace
