#pragma once
// The calculator procedure INCOMECALC: owns the calculator's variables, builds
// the window P1$QW bound to them, runs it through its controller
// (IncomeCalcWindow) until the window closes and frees everything again. The
// controller's result (1 Close button, 2 close box) is left in ThreadResponse.
//
// IncomeCalcProcedure is one running call of the procedure: the controller
// reaches the window, the variables and the procedure's objects through it.

#include <cstddef>
#include <memory>
#include <string>

#include "common/navigator/field_navigator.h"
#include "calculator/window/p1_qw.h"
#include "common/calculator_variables.h"
#include "engine/leap_year.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/window.h"

namespace quorva {

void INCOMECALC();

// The calculator's resizer: the runtime's layout resizer as it is.
class IncomeCalcResizer : public rt::LayoutResizer {
};

// LayoutResizerSetup with the same arguments, then LayoutResizerApplyControlDefaults.
void IncomeCalcResizerSetup(IncomeCalcResizer& resizer, int strategy, bool minimum_size, bool maximum_size);

inline constexpr std::size_t kLinkBufferSize = 255;

struct IncomeCalcProcedure {
    // Steps 1 to 4 of the procedure: the variables (inputs cleared, one blank
    // period type, Times 1, everything else zero), the keyboard navigator, the
    // window structure, the leap-year object, the toolbar object and the
    // resizer. The window is not open yet.
    IncomeCalcProcedure();
    // Disposes the window structure, then destroys the navigator (members
    // go in the reverse order of their declaration).
    ~IncomeCalcProcedure();
    IncomeCalcProcedure(const IncomeCalcProcedure&) = delete;
    IncomeCalcProcedure& operator=(const IncomeCalcProcedure&) = delete;

    IncomeCalcVariables variables;
    ProcedureNavigator navigator; // constructed before the window is built
    std::unique_ptr<rt::Window> window;
    IncomeCalcControls controls;
    LeapYearHelper leapYear;
    rt::ToolbarTargetList toolbar;
    IncomeCalcResizer resizer;
    // The contact links' buffers: the file and working directory of the
    // shell call (each at most 255 characters, longer text is cut).
    std::string linkFile;
    std::string linkDirectory;
};

} // namespace quorva
