#include "engine/calctax.h"

#include <cmath>

#include "engine/tax_tables.h"
#include "platform/decimal/decimal.h"

namespace quorva {

namespace {

using rt::Decimal;
// A working amount: cents like an 11-digit money amount, without its
// 999,999,999.99 limit.
using WideMoney = rt::Money<18>;
__extension__ typedef __int128 Int128; // a GCC built-in type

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

const Decimal& PerCent()
{
    static const Decimal value = *Decimal::parse("0.01");
    return value;
}

// percent per cent of amount, exact, rounded half away from zero to cents.
WideMoney PercentOf(const WideMoney& amount, double percent)
{
    if (!amount.overflow() && percent == std::floor(percent) && std::fabs(percent) <= 1000) {
        // cents x percent / 100, in integers wide enough for any amount.
        const Int128 product = static_cast<Int128>(amount.units()) * static_cast<long long>(percent);
        const Int128 magnitude = product < 0 ? -product : product;
        Int128 cents = 0;
        if (magnitude >> 64 == 0) {
            // The common size: 64-bit division by a constant, without a library call.
            const auto narrow = static_cast<unsigned long long>(magnitude);
            cents = narrow / 100 + (narrow % 100 >= 50 ? 1 : 0);
        } else {
            cents = magnitude / 100;
            if (magnitude % 100 >= 50) ++cents;
        }
        return WideMoney::from_units(static_cast<long long>(product < 0 ? -cents : cents));
    }
    return WideMoney::from_decimal(amount.to_decimal() * (Decimal::from_double(percent) * PerCent()));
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
    call.excess = call.income <= 0 ? WideMoney() : WideMoney::from_double(call.income - base);
    call.marginalTax = PercentOf(call.excess, row.TTQ_PERCENT);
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
    LoadTaxTableOfYear(taxYear, call.TTQ);
    WriteRebates(call, taxYear);
    ChooseRow(call);
    TAXFROMBRACKET(call);
    call.TTQ.release();
    return 0;
}

} // namespace quorva
