/*
 * Holds each tax year's law as constant records and hands them out. TaxYearLaws exposes the array,
 * and TaxYearLawOf picks a year's record by linear search with a fallback year. LoadTaxTable
 * copies a record's bracket rows into a caller's queue, and AnnualMedicalCredit turns the monthly
 * credits into a yearly figure. The six LOADTAXTABLE routines each resolve their year through
 * TaxYearLawOf, so they share its fallback. Nothing here holds state beyond the constant table.
 */
#include "engine/tax_tables.h"

#include <algorithm>

namespace quorva {

namespace {

// Figures every year since 2022 shares. UIF: 1 % of at most 17712.00 a
// month; travel allowance and company vehicle value are taxed at 80 %.
constexpr LawFigure kUifAnnualCeiling{21254400, 2}; // 212544.00 = 17712.00 x 12
// In Calculate a monthly UIF base of 20000.00 scales by 12 to 240000.00, which is capped at
// 212544.00; 1 % of that, divided by 12, gives 177.12.
constexpr LawFigure kUifContributionRate{1, 2};     // 0.01
// At 0.8 a travel allowance of 5000.00 adds 4000.00 to taxable income, and the vehicle value is
// scaled the same way.
constexpr LawFigure kAllowanceInclusionRate{8, 1};  // 0.8

// One table serves 2019 and 2020. Rows 4, 6 and 7 hold their fixed amounts
// rounded to whole units (100263, 207448, 532041, where the rates give
// 100262.5, 207447.9, 532040.9); amounts are used as stored.
constexpr BracketTable kBrackets2019And2020 = {{
    {0, 195850, 0, 18},
    {195851, 305850, 35253, 26},
    {305851, 423300, 63853, 31},
    {423301, 555600, 100263, 36},
    {555601, 708310, 147891, 39},
    {708311, 1500000, 207448, 41},
    {1500001, 0, 532041, 45},
}};

// Oldest first. Rows: lower, upper (0: open-ended), fixed amount, per cent.
// From 2021 on each fixed amount is exactly the tax of the previous row's
// upper bound.
constexpr TaxYearLaw kTaxYearLaws[] = {
    {.year = 2019,
     .source = "Income tax brackets and rebates of the tax year ending 28 February 2019. "
               "No column shows this year: the UIF and inclusion figures are the calculator's.",
     .brackets = kBrackets2019And2020,
     .rebates = {14067, 7713, 2574},
     .medical_credits = std::nullopt,
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
    {.year = 2020,
     .source = "Income tax brackets (unchanged from 2019) and rebates of the tax year ending 29 February 2020. "
               "No column shows this year: the UIF and inclusion figures are the calculator's.",
     .brackets = kBrackets2019And2020,
     .rebates = {14220, 7794, 2601},
     .medical_credits = std::nullopt,
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
    {.year = 2021,
     .source = "Income tax brackets and rebates of the tax year ending 28 February 2021. "
               "No column shows this year: the UIF and inclusion figures are the calculator's.",
     .brackets = {{
         {0, 205900, 0, 18},
         {205901, 321600, 37062, 26},
         {321601, 445100, 67144, 31},
         {445101, 584200, 105429, 36},
         {584201, 744800, 155505, 39},
         {744801, 1577300, 218139, 41},
         {1577301, 0, 559464, 45},
     }},
     .rebates = {14958, 8199, 2736},
     .medical_credits = std::nullopt,
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
    {.year = 2022,
     .source = "Income tax brackets, rebates and monthly medical scheme fees tax credits of the tax year "
               "ending 28 February 2022; UIF and inclusion as above.",
     .brackets = {{
         {0, 216200, 0, 18},
         {216201, 337800, 38916, 26},
         {337801, 467500, 70532, 31},
         {467501, 613600, 110739, 36},
         {613601, 782200, 163335, 39},
         {782201, 1656600, 229089, 41},
         {1656601, 0, 587593, 45},
     }},
     .rebates = {15714, 8613, 2871},
     .medical_credits = MedicalCredits{332, 664, 224},
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
    {.year = 2023,
     .source = "Income tax brackets, rebates and monthly medical scheme fees tax credits of the tax year "
               "ending 28 February 2023; UIF and inclusion as above.",
     .brackets = {{
         {0, 226000, 0, 18},
         {226001, 353100, 40680, 26},
         {353101, 488700, 73726, 31},
         {488701, 641400, 115762, 36},
         {641401, 817600, 170734, 39},
         {817601, 1731600, 239452, 41},
         {1731601, 0, 614192, 45},
     }},
     .rebates = {16425, 9000, 2997},
     .medical_credits = MedicalCredits{347, 694, 234},
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
    {.year = 2024,
     .source = "Income tax brackets, rebates and monthly medical scheme fees tax credits of the tax year "
               "ending 29 February 2024; UIF and inclusion as above.",
     .brackets = {{
         {0, 237100, 0, 18},
         {237101, 370500, 42678, 26},
         {370501, 512800, 77362, 31},
         {512801, 673000, 121475, 36},
         {673001, 857900, 179147, 39},
         {857901, 1817000, 251258, 41},
         {1817001, 0, 644489, 45},
     }},
     .rebates = {17235, 9444, 3145},
     .medical_credits = MedicalCredits{364, 728, 246},
     .uif_annual_ceiling = kUifAnnualCeiling,
     .uif_contribution_rate = kUifContributionRate,
     .allowance_inclusion_rate = kAllowanceInclusionRate},
};

// Returns the first record whose year matches, or nullptr; a year listed twice yields its earlier,
// older entry.
const TaxYearLaw* Find(std::int16_t year, std::span<const TaxYearLaw> laws)
{
    const auto found =
        std::find_if(laws.begin(), laws.end(), [year](const TaxYearLaw& law) { return law.year == year; });
    return found == laws.end() ? nullptr : &*found;
}

} // namespace

// The span views the constant array itself, so it stays valid for the whole run of the program.
std::span<const TaxYearLaw> TaxYearLaws() { return kTaxYearLaws; }

// At most two lookups, first the year's own record and then the fallback's; a test can pass a
// small list to exercise the fallback path.
const TaxYearLaw& TaxYearLawOf(std::int16_t year, std::span<const TaxYearLaw> laws, std::int16_t fallbackYear)
{
    if (const TaxYearLaw* own = Find(year, laws)) return *own;
    return *Find(fallbackYear, laws); // a shown year always has its record (the engine's tests check it)
}

// Sets the record buffer to each row in turn and appends it. A whole record
// is copied at once, so the copy that append() reads back is the one just
// written.
void LoadTaxTable(const TaxYearLaw& law, TaxBracketQueue& TTQ)
{
    // Rows go in array order, row 1 first, and each fixed amount is the tax at the previous row's
    // upper bound: for 2024 row 3, 42678 plus 26 % of (370500 - 237100) gives 77362.
    for (const TaxBracket& row : law.brackets) {
        TTQ.buffer = row;
        TTQ.append();
    }
}

// 2019 and 2020 both use kBrackets2019And2020, so their loaders append identical rows even though
// the two years' rebates differ.
void LOADTAXTABLE2019(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2019), TTQ); }
void LOADTAXTABLE2020(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2020), TTQ); }
void LOADTAXTABLE2021(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2021), TTQ); }
void LOADTAXTABLE2022(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2022), TTQ); }
void LOADTAXTABLE2023(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2023), TTQ); }
void LOADTAXTABLE2024(TaxBracketQueue& TTQ) { LoadTaxTable(TaxYearLawOf(2024), TTQ); }

// The monthly credit grows by each_further for every dependant beyond two. With 2024's figures,
// three dependants give 728 + 246 = 974 a month, or 11688 a year; one dependant gives 364 x 12 =
// 4368.
double AnnualMedicalCredit(const TaxYearLaw& law, unsigned dependants)
{
    // Years 2019 to 2021 hold no credits, so any count of dependants returns 0 for them.
    if (!law.medical_credits) return 0;
    const MedicalCredits& credits = *law.medical_credits;
    double monthly = 0;
    // Zero dependants matches no branch, which leaves monthly at 0.
    if (dependants == 1) {
        monthly = credits.first_dependant;
    } else if (dependants == 2) {
        monthly = credits.first_two_dependants;
    } else if (dependants > 2) {
        // dependants is unsigned, but this branch runs only above 2, so dependants - 2 cannot
        // wrap.
        monthly = static_cast<double>(dependants - 2) * credits.each_further + credits.first_two_dependants;
    }
    return monthly * kMonthsPerYear;
}

} // namespace quorva
