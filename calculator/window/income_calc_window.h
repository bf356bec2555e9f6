#pragma once
// IncomeCalcWindow: the controller of the calculator window. On every event
// it offers the event to the keyboard navigator first; what the navigator
// does not take goes to the runtime's dispatch and is then followed by a
// recalculation of all three tax-year columns and a redisplay, whatever
// level the dispatch gave (the closing event included).
//
// Its commands: Clear resets the inputs (Times only where Monthly cannot hold
// it); Print fills the report table with one record per tax year and runs the
// report filter window; the two contact links hand the maker's website and e-mail address to the shell.

#include <string>
#include <string_view>

#include "platform/runtime/controller.h"

namespace quorva {

struct IncomeCalcProcedure;

class IncomeCalcWindow : public rt::WindowController {
public:
    explicit IncomeCalcWindow(IncomeCalcProcedure& procedure) : procedure_(procedure) {}

    int Setup() override;          // IncomeCalcSetup
    int Shutdown() override;       // IncomeCalcShutdown
    int OnAccepted() override;     // IncomeCalcOnAccepted
    int OnEvent() override;        // IncomeCalcOnEvent
    int OnControlEvent() override; // IncomeCalcOnControlEvent
    int OnNewSelection() override; // IncomeCalcOnNewSelection
    int OnSelected() override;     // IncomeCalcOnSelected
    int OnWindowEvent() override;  // IncomeCalcOnWindowEvent

private:
    void PrepareReportTable();
    void ClearInputs();
    void OpenLink(std::string_view file);

    IncomeCalcProcedure& procedure_;
};

// The upper bound of Times for a period-type letter: 365 "D", 52 "W", 11 "M",
// 1 for anything else.
int TimesUpperBound(char periodType);

} // namespace quorva
