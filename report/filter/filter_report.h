#pragma once
// FILTERREPORT: the report filter window that Print opens. It asks for the
// report's two header lines (G_HEADER1, G_HEADER2) and the tax year
// (G_REPORTYEAR, set to G_TAXYEAR's year each time the window opens). OK
// runs PRINTREPORT and then closes the window; Cancel and the close box only
// close it. ThreadResponse is then 1 after OK and 2 otherwise. The window's
// placement is kept in the INI section "FILTERREPORT".

#include <memory>

#include "common/navigator/field_navigator.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/description.h"
#include "platform/runtime/window.h"

namespace quorva {

void FILTERREPORT();

// Control numbers of P18$QUICKWINDOW.
inline constexpr int QOK = 1;
inline constexpr int QCANCEL = 2;
inline constexpr int QPANEL1 = 3;
inline constexpr int QGROUP1 = 4;
inline constexpr int QG_HEADER1 = 5;
inline constexpr int QG_HEADER2 = 6;
inline constexpr int QG_REPORTYEAR_PROMPT = 7;
inline constexpr int QG_REPORTYEAR = 8;

// The filter window: "Window", 292 x 90 dialog units, centred, gray,
// resizable, Arial 10; bound in control order to G_HEADER1, G_HEADER2 and
// G_REPORTYEAR.
extern const rt::WindowDescription P18_QUICKWINDOW;

struct FilterReportCall;

class FilterReportWindow : public rt::WindowController {
public:
    explicit FilterReportWindow(FilterReportCall& call) : call_(call) {}

    int Setup() override;      // FilterReportSetup
    int Shutdown() override;   // FilterReportShutdown
    int OnAccepted() override; // FilterReportOnAccepted
    int OnEvent() override;    // FilterReportOnEvent

    FilterReportCall& call() const { return call_; }

private:
    FilterReportCall& call_;
};

class FilterReportResizer : public rt::LayoutResizer {};

int FilterReportSetup(FilterReportWindow& controller);
int FilterReportSetupHook(FilterReportWindow& controller); // does nothing; 0
// Strategy 2 with the design size as the minimum, then the control defaults.
void FilterReportResizerSetup(FilterReportWindow& controller);
int FilterReportShutdown(FilterReportWindow& controller);
int FilterReportOnAccepted(FilterReportWindow& controller);
int FilterReportOnEvent(FilterReportWindow& controller);

// What one FILTERREPORT call owns.
struct FilterReportCall {
    FieldNavigator navigator;
    std::unique_ptr<rt::Window> window; // P18$QUICKWINDOW
    std::unique_ptr<FilterReportWindow> controller;
    std::unique_ptr<rt::ToolbarTargetList> toolbar;
    std::unique_ptr<FilterReportResizer> resizer;
};

} // namespace quorva
