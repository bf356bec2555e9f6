#pragma once
// The calculation routine of the calculator procedure, and the one road
// from the calculator's variables to the calculation (engine/calculation.h)
// and back: the calculator window and the recalc tool both go through here.
//
// RECALCULATE reads the inputs of the variables (the amounts, the period
// type and Times, the age band and the column years L_TAXYEARS), runs the
// calculation and writes every result column and working value back. It
// touches no window: the caller (the calculator window) redisplays its
// controls after the call.

#include <cstdint>

#include "common/calculator_variables.h"
#include "engine/calculation.h"
#include "engine/leap_year.h"

namespace quorva {

// What the calculator's set-up gives its variables before the first
// recalculation: period "M", age band 1 (under 65) and the shown tax years
// (kShownTaxYears) in the columns. The rest stays as it is.
void SetUpCalculatorVariables(IncomeCalcVariables& v);

// The calculation's inputs as the variables hold them.
CalculationInputs CalculationInputsOf(const IncomeCalcVariables& v);

// Writes the result into the variables: the result columns, and the
// working values (those of one value, of the last column).
void StoreCalculation(const CalculationResult& result, IncomeCalcVariables& v);

// Returns 0 always. The caller redisplays the window.
std::uint8_t RECALCULATE(IncomeCalcVariables& v, const LeapYearHelper& leap);

} // namespace quorva
