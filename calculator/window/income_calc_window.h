#pragma once
// The calculator procedure INCOMECALC and its controller IncomeCalcWindow.
//
// INCOMECALC runs one IncomeCalcWindow until its window P1$QW closes and
// leaves the result (1 Close button, 2 close box) in ThreadResponse.
//
// IncomeCalcWindow owns the calculator's variables (inputs cleared, one blank
// period type, Times 1, everything else zero), the window bound to them, the
// keyboard navigator, the leap-year object, the toolbar object and the
// resizer; the frame does the steps every procedure shares. On every event
// the navigator does not take, the runtime's dispatch is followed by a
// recalculation of all three tax-year columns and a redisplay, whatever
// level the dispatch gave (the closing event included).
//
// Its commands: Clear resets the inputs (Times only where Monthly cannot hold
// it); Print fills the report table with one record per tax year and runs the
// report filter window; the two contact links hand the maker's website and e-mail address to the shell.

#include <cstddef>
#include <string>
#include <string_view>

#include "calculator/window/p1_qw.h"
#include "common/calculator_variables.h"
#include "common/navigator/field_navigator.h"
#include "engine/leap_year.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/procedure_frame.h"

namespace quorva {

void INCOMECALC();

// The calculator's resizer: the runtime's layout resizer as it is.
class IncomeCalcResizer : public rt::LayoutResizer {
};

// LayoutResizerSetup with the same arguments, then LayoutResizerApplyControlDefaults.
void IncomeCalcResizerSetup(IncomeCalcResizer& resizer, int strategy, bool minimum_size, bool maximum_size);

inline constexpr std::size_t kLinkBufferSize = 255;

// The variables, made before the frame binds the window to them.
struct IncomeCalcVariablesOwner {
    IncomeCalcVariables variables_;
};

class IncomeCalcWindow : private IncomeCalcVariablesOwner,
                         public rt::ProcedureFrame<rt::WindowController, ProcedureNavigator> {
public:
    IncomeCalcWindow();

    int OnAccepted() override;     // IncomeCalcOnAccepted
    int OnControlEvent() override; // IncomeCalcOnControlEvent
    int OnNewSelection() override; // IncomeCalcOnNewSelection
    int OnSelected() override;     // IncomeCalcOnSelected
    int OnWindowEvent() override;  // IncomeCalcOnWindowEvent

    IncomeCalcVariables& variables() { return variables_; }
    const IncomeCalcControls& controls() const { return controls_; }

private:
    void BeforeOpening() override;
    void AfterOpening() override;
    void BeforeLeaving() override;
    void AfterDispatch() override; // the recalculation and redisplay

    void PrepareReportTable();
    void ClearInputs();
    void OpenLink(std::string_view file);

    IncomeCalcControls controls_;
    LeapYearHelper leapYear_;
    rt::ToolbarTargetList toolbar_;
    IncomeCalcResizer resizer_;
    // The contact links' buffers: the file and working directory of the
    // shell call (each at most 255 characters, longer text is cut).
    std::string linkFile_;
    std::string linkDirectory_;
};

// The upper bound of Times for a period-type letter: 365 "D", 52 "W", 11 "M",
// 1 for anything else.
int TimesUpperBound(char periodType);

} // namespace quorva
