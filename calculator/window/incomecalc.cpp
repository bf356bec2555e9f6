/*
 * Runs INCOMECALC on a procedure object that owns the variables and the window bound to them. The
 * window is built before the controls look controls up in it, and the controller is freed before
 * the procedure it refers to.
 */
#include "calculator/window/incomecalc.h"

#include "common/program/program_globals.h"
#include "calculator/window/income_calc_window.h"

namespace quorva {

IncomeCalcProcedure::IncomeCalcProcedure()
    : window(std::make_unique<rt::Window>(P1_QW(), P1_QWVariables(variables))), controls(*window)
{
}

IncomeCalcProcedure::~IncomeCalcProcedure() = default;

void INCOMECALC()
{
    auto procedure = std::make_unique<IncomeCalcProcedure>();
    auto controller = std::make_unique<IncomeCalcWindow>(*procedure);
    ThreadResponse = static_cast<std::uint8_t>(controller->RunProcedure());
    controller.reset();
    procedure.reset();
}

} // namespace quorva
