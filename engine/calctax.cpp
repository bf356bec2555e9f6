#include "engine/calctax.h"

#include "engine/tax_tables.h"
#include "platform/decimal/decimal.h"

namespace quorva {

namespace {

using rt::Decimal;

// The running call of the tax procedure.
struct TaxCall {
    TaxBracketQueue TTQ;
    double income = 0;
    std::uint8_t ageBand = 0;
    double& taxBeforeRebates;
    double& primaryRebate;
    double& secondaryRebate;
    double& tertiaryRebate;
    double& taxAfterRebates;
    // Working amounts, each rounded to cents.
    Decimal excess;
    Decimal marginalTax;
    Decimal rebateTotal;
};

// A double stored into a money amount: 15 significant digits, then rounded
// half away from zero to cents.
Decimal StoreCents(double value) { return Decimal::from_double(value).round_half_away(2); }

const Decimal& PerCent()
{
    static const Decimal value = *Decimal::parse("0.01");
    return value;
}

void WriteRebates(TaxCall& call, std::int16_t taxYear)
{
    const RebateRow& rebates = RebatesOfYear(taxYear);
    call.primaryRebate = rebates.primary;
    call.secondaryRebate = call.ageBand == 2 || call.ageBand == 3 ? rebates.secondary : 0.0;
    call.tertiaryRebate = call.ageBand == 3 ? rebates.tertiary : 0.0;
}

// Leaves the chosen row in TTQ's record buffer.
void ChooseRow(TaxCall& call)
{
    auto& TTQ = call.TTQ;
    const auto rows = TTQ.count();
    TTQ.get_by_position(rows);
    if (call.income >= TTQ.buffer.TTQ_LOWER) return; // open-ended top row, by its lower bound alone

    // The row whose bounds hold the income; inside a one-unit step between
    // rows, the last row starting at or below the income (the lower
    // neighbour); below 0, row 1.
    std::size_t chosen = 1;
    for (std::size_t position = 1; position < rows; ++position) {
        TTQ.get_by_position(position);
        if (TTQ.buffer.TTQ_LOWER <= call.income) {
            chosen = position;
            if (call.income <= TTQ.buffer.TTQ_UPPER) break;
        }
    }
    TTQ.get_by_position(chosen);
}

void TAXFROMBRACKET(TaxCall& call)
{
    const TaxBracket& row = call.TTQ.buffer;
    const double base = row.TTQ_LOWER > 0 ? row.TTQ_LOWER - 1 : 0.0;
    call.excess = call.income <= 0 ? Decimal() : StoreCents(call.income - base);

    const Decimal rate = Decimal::from_double(row.TTQ_PERCENT) * PerCent();
    call.marginalTax = (call.excess * rate).round_half_away(2);

    call.rebateTotal = StoreCents(call.primaryRebate + call.secondaryRebate + call.tertiaryRebate);

    call.taxBeforeRebates = call.excess.sign() <= 0 ? 0.0 : row.TTQ_AMOUNT + call.marginalTax.to_double();
    const double afterRebates = call.taxBeforeRebates - call.rebateTotal.to_double();
    call.taxAfterRebates = afterRebates > 0 ? afterRebates : 0.0;
}

} // namespace

std::uint8_t CALCTAX(std::int16_t taxYear, std::uint8_t ageBand, double annualTaxableIncome,
                     double& taxBeforeRebates, double& primaryRebate, double& secondaryRebate,
                     double& tertiaryRebate, double& taxAfterRebates)
{
    TaxCall call{.TTQ = {},
                 .income = annualTaxableIncome,
                 .ageBand = ageBand,
                 .taxBeforeRebates = taxBeforeRebates,
                 .primaryRebate = primaryRebate,
                 .secondaryRebate = secondaryRebate,
                 .tertiaryRebate = tertiaryRebate,
                 .taxAfterRebates = taxAfterRebates,
                 .excess = {},
                 .marginalTax = {},
                 .rebateTotal = {}};
    call.TTQ.delete_all();
    call.TTQ.clear_buffer();
    LoadTaxTableOfYear(taxYear, call.TTQ);
    WriteRebates(call, taxYear);
    ChooseRow(call);
    TAXFROMBRACKET(call);
    call.TTQ.release();
    return 0;
}

} // namespace quorva
