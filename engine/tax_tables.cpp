#include "engine/tax_tables.h"

namespace quorva {

const std::array<double, kBracketRows> kBracketPercent = {18, 26, 31, 36, 39, 41, 45};

// Rows 4, 6 and 7 of this table hold their fixed amounts rounded to whole
// units (100263, 207448, 532041); amounts are used as stored.
const TaxTable kTaxTable2019And2020 = {{{
    {0, 195850, 0},
    {195851, 305850, 35253},
    {305851, 423300, 63853},
    {423301, 555600, 100263},
    {555601, 708310, 147891},
    {708311, 1500000, 207448},
    {1500001, 0, 532041},
}}};

const TaxTable kTaxTable2021 = {{{
    {0, 205900, 0},
    {205901, 321600, 37062},
    {321601, 445100, 67144},
    {445101, 584200, 105429},
    {584201, 744800, 155505},
    {744801, 1577300, 218139},
    {1577301, 0, 559464},
}}};

const TaxTable kTaxTable2022 = {{{
    {0, 216200, 0},
    {216201, 337800, 38916},
    {337801, 467500, 70532},
    {467501, 613600, 110739},
    {613601, 782200, 163335},
    {782201, 1656600, 229089},
    {1656601, 0, 587593},
}}};

const TaxTable kTaxTable2023 = {{{
    {0, 226000, 0},
    {226001, 353100, 40680},
    {353101, 488700, 73726},
    {488701, 641400, 115762},
    {641401, 817600, 170734},
    {817601, 1731600, 239452},
    {1731601, 0, 614192},
}}};

const TaxTable kTaxTable2024 = {{{
    {0, 237100, 0},
    {237101, 370500, 42678},
    {370501, 512800, 77362},
    {512801, 673000, 121475},
    {673001, 857900, 179147},
    {857901, 1817000, 251258},
    {1817001, 0, 644489},
}}};

namespace {

const std::array<RebateRow, 6> kRebates = {{
    {2019, 14067, 7713, 2574},
    {2020, 14220, 7794, 2601},
    {2021, 14958, 8199, 2736},
    {2022, 15714, 8613, 2871},
    {2023, 16425, 9000, 2997},
    {2024, 17235, 9444, 3145}, // also every year outside 2019 to 2023
}};

using BracketRecords = std::array<TaxBracket, kBracketRows>;

// The rows of a table as whole records, its bounds and the rates together;
// built once.
template <const TaxTable& Table>
const BracketRecords& RecordsOf()
{
    static const BracketRecords records = [] {
        BracketRecords r{};
        for (std::size_t row = 0; row < r.size(); ++row) {
            const BracketBounds& bounds = Table.rows[row];
            r[row] = {.TTQ_LOWER = bounds.lower,
                      .TTQ_UPPER = bounds.upper,
                      .TTQ_AMOUNT = bounds.amount,
                      .TTQ_PERCENT = kBracketPercent[row]};
        }
        return r;
    }();
    return records;
}

// Sets the record buffer to each row in turn and appends it. A whole record
// is copied at once, so the copy that append() reads back is the one just
// written.
void AppendTable(TaxBracketQueue& TTQ, const BracketRecords& records)
{
    for (const TaxBracket& record : records) {
        TTQ.buffer = record;
        TTQ.append();
    }
}

} // namespace

void LOADTAXTABLE2019(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2019And2020>()); }
void LOADTAXTABLE2020(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2019And2020>()); }
void LOADTAXTABLE2021(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2021>()); }
void LOADTAXTABLE2022(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2022>()); }
void LOADTAXTABLE2023(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2023>()); }
void LOADTAXTABLE2024(TaxBracketQueue& TTQ) { AppendTable(TTQ, RecordsOf<kTaxTable2024>()); }

void LoadTaxTableOfYear(std::int16_t year, TaxBracketQueue& TTQ)
{
    switch (year) {
    case 2019: LOADTAXTABLE2019(TTQ); break;
    case 2020: LOADTAXTABLE2020(TTQ); break;
    case 2021: LOADTAXTABLE2021(TTQ); break;
    case 2022: LOADTAXTABLE2022(TTQ); break;
    case 2023: LOADTAXTABLE2023(TTQ); break;
    default: LOADTAXTABLE2024(TTQ); break;
    }
}

const RebateRow& RebatesOfYear(std::int16_t year)
{
    for (const RebateRow& row : kRebates) {
        if (row.year == year) return row;
    }
    return kRebates.back();
}

const std::array<MedicalCreditRow, 3> kMedicalCreditByColumn = {{
    {2024, 364, 728, 246},
    {2023, 347, 694, 234},
    {2022, 332, 664, 224},
}};

double AnnualMedicalCredit(int column, unsigned dependants)
{
    const MedicalCreditRow& row = kMedicalCreditByColumn[static_cast<std::size_t>(column)];
    double monthly = 0;
    if (dependants == 1) {
        monthly = row.first_dependant;
    } else if (dependants == 2) {
        monthly = row.first_two_dependants;
    } else if (dependants > 2) {
        monthly = static_cast<double>(dependants - 2) * row.each_further + row.first_two_dependants;
    }
    return monthly * kMonthsPerYear;
}

const rt::Decimal& UifAnnualCeiling()
{
    static const rt::Decimal value = *rt::Decimal::parse("212544.00");
    return value;
}

const rt::Decimal& UifContributionRate()
{
    static const rt::Decimal value = *rt::Decimal::parse("0.01");
    return value;
}

const rt::Decimal& AllowanceInclusionRate()
{
    static const rt::Decimal value = *rt::Decimal::parse("0.8");
    return value;
}

} // namespace quorva
