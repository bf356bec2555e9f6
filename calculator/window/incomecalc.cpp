#include "calculator/window/incomecalc.h"

#include "common/program/program_globals.h"
#include "calculator/window/income_calc_window.h"

namespace quorva {

namespace {

// The navigator is constructed before the window structure is built.
std::unique_ptr<rt::Window> ConstructNavigatorAndBuildWindow(FieldNavigator& navigator,
                                                             IncomeCalcVariables& variables)
{
    navigator.FieldNavigatorConstruct();
    return std::make_unique<rt::Window>(P1_QW(), P1_QWBindings(variables));
}

} // namespace

IncomeCalcProcedure::IncomeCalcProcedure()
    : window(ConstructNavigatorAndBuildWindow(navigator, variables)), controls(*window)
{
}

IncomeCalcProcedure::~IncomeCalcProcedure()
{
    window.reset();
    navigator.FieldNavigatorDestruct();
}

void INCOMECALC()
{
    auto procedure = std::make_unique<IncomeCalcProcedure>();
    auto controller = std::make_unique<IncomeCalcWindow>(*procedure);
    ThreadResponse = static_cast<std::uint8_t>(controller->RunProcedure());
    controller.reset();
    procedure.reset();
}

} // namespace quorva
