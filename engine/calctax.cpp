#include "engine/calctax.h"

#include "engine/tax_tables.h"
#include "platform/decimal/decimal.h"
#include "platform/decimal/money_ops.h"

namespace quorva {

namespace {

// A working amount: cents like an 11-digit money amount, without its
// 999,999,999.99 limit.
using WideMoney = rt::Money<18>;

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
    WideMoney excess;
    WideMoney marginalTax;
    WideMoney rebateTotal;
};

void WriteRebates(TaxCall& call, const Rebates& rebates)
{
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
    call.excess = call.income <= 0 ? WideMoney() : WideMoney::from_double(call.income - base);
    call.marginalTax = rt::percent_of_round_half_away(call.excess, row.TTQ_PERCENT);
    call.rebateTotal = WideMoney::from_double(call.primaryRebate + call.secondaryRebate + call.tertiaryRebate);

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
    // The brackets and the rebates of one and the same year's law.
    const TaxYearLaw& law = TaxYearLawOf(taxYear);
    LoadTaxTable(law, call.TTQ);
    WriteRebates(call, law.rebates);
    ChooseRow(call);
    TAXFROMBRACKET(call);
    call.TTQ.release();
    return 0;
}

} // namespace quorva
