#pragma once
// FILTERREPORT: the report filter window that Print opens. It asks for the
// report's two header lines (G_HEADER1, G_HEADER2) and the tax year
// (G_REPORTYEAR, set to G_TAXYEAR's year each time the window opens). OK
// runs PRINTREPORT and then closes the window; Cancel and the close box only
// close it. ThreadResponse is then 1 after OK and 2 otherwise. The window's
// placement is kept in the INI section "FILTERREPORT".

#include "common/calculator_variables.h"
#include "common/navigator/field_navigator.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/description.h"
#include "platform/runtime/procedure_frame.h"

namespace quorva {

void FILTERREPORT();

// The filter window: "Window", 292 x 90 dialog units, centred, gray,
// resizable, Arial 10; its entries show G:HEADER1 and G:HEADER2 and its
// spin G:REPORTYEAR, whose range is the shown tax years (kShownTaxYears).
extern const rt::WindowDescription P18_QUICKWINDOW;
// The same window for the tax years `years` (newest first).
rt::WindowDescription P18_QUICKWINDOWOfYears(const TaxYearColumns& years);

class FilterReportResizer : public rt::LayoutResizer {};

// The controller of one FILTERREPORT run. It owns the window, the
// navigator, the toolbar object and the resizer; the frame does the steps
// every procedure shares.
class FilterReportWindow : public rt::ProcedureFrame<rt::WindowController, ProcedureNavigator> {
public:
    FilterReportWindow();

    int OnAccepted() override; // FilterReportOnAccepted

private:
    void BeforeOpening() override;
    void AfterOpening() override;

    rt::ToolbarTargetList toolbar_;
    FilterReportResizer resizer_;
};

} // namespace quorva
