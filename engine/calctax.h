#pragma once
// The tax procedure: the annual income tax of one tax year for one age band
// and one annual taxable income, before and after the age rebates. It builds
// the year's brackets in a queue of its own, chooses the row that holds the
// income and computes that row's tax; it keeps nothing between calls.
//
// Choices beyond the plain bracket rule:
//   - An income with a fraction inside the one-unit step between two rows
//     (2024: 237100.44, 1817000.50) is taxed by the lower row, its formula
//     continued above its upper bound, so the tax runs on continuously
//     between the neighbouring whole-unit incomes and is never 0 for a
//     positive income.
//   - An age band other than 1, 2 and 3 receives what band 1 receives, the
//     primary rebate alone (every taxpayer is entitled to it); all three
//     rebate outputs are always written.
//   - The working amounts (excess, marginal tax, rebate total) are money
//     amounts of 18 digits instead of 11: rounded half away from zero to
//     cents as usual, but an excess of 1,000,000,000.00 or more still fits,
//     so every income the calculator can produce is taxed by the same
//     formula. The marginal tax is the exact decimal product of the rate and
//     the excess, rounded half away from zero to cents. An income that is
//     not a number or infinite gives an infinite tax, never a figure.

#include <cstdint>

namespace quorva {

// Returns 0 always. The five outputs are written on every call; the tax
// after rebates is never below 0.
std::uint8_t CALCTAX(std::int16_t taxYear, std::uint8_t ageBand, double annualTaxableIncome,
                     double& taxBeforeRebates, double& primaryRebate, double& secondaryRebate,
                     double& tertiaryRebate, double& taxAfterRebates);

} // namespace quorva
