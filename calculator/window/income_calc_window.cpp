#include "calculator/window/income_calc_window.h"

#include <memory>
#include <string>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "engine/recalculate.h"
#include "platform/base/last_error.h"
#include "platform/shell/shell.h"
#include "platform/runtime/runtime.h"
#include "platform/table/table.h"
#include "report/filter/filter_report.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_fill.h"
#include "report/table/rptmem_managers.h"

namespace quorva {

namespace {

constexpr std::string_view kProcedureName = "INCOMECALC";
constexpr std::uint8_t kCompleted = 1;
constexpr std::string_view kFirstField = "?PANEL3:5"; // control 1
constexpr char kMonthly = 'M';
constexpr std::string_view kMonthlyText = "M";
constexpr std::uint8_t kUnder65 = 1;
constexpr int kShowNormal = 1;             // SW_SHOWNORMAL
constexpr unsigned kReadWriteDenyAll = rt::kReadWrite | rt::kDenyAll; // 0x12

// The text of a label without its trailing blanks.
std::string LabelText(rt::Window& window, int control)
{
    std::string text = window.get(control, rt::Property::Text).text();
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

int TimesUpperBound(char periodType)
{
    switch (periodType) {
    case 'D': return 365;
    case 'W': return 52;
    case 'M': return 11;
    default: return 1;
    }
}

void IncomeCalcResizerSetup(IncomeCalcResizer& resizer, int strategy, bool minimum_size, bool maximum_size)
{
    resizer.LayoutResizerSetup(strategy, minimum_size, maximum_size);
    resizer.LayoutResizerApplyControlDefaults();
}

// No placement is kept. Restoring "before opening" keeps the frame from
// applying the resizer (set after opening) straight after the window opens.
IncomeCalcWindow::IncomeCalcWindow()
    : ProcedureFrame({.procedure = kProcedureName,
                      .errors = &ProgramErrorReporter,
                      .first_field = kFirstField,
                      .buttons = {{"?CLOSE", kCompleted}},
                      .restore = rt::PlacementRestore::BeforeOpening},
                     P1_QW(), P1_QWVariables(variables_)),
      controls_(procedure_window())
{
}

void INCOMECALC()
{
    auto controller = std::make_unique<IncomeCalcWindow>();
    ThreadResponse = static_cast<std::uint8_t>(controller->RunProcedure());
    controller.reset();
}

void IncomeCalcWindow::BeforeOpening()
{
    G_TAXYEAR = std::to_string(kShownTaxYears[0]);
    WindowControllerSetToolbar(toolbar_);
    // The open's result is not examined: a failed open is the file manager's
    // to report, and the shutdown closes in any case.
    if (RptMemRelationRef != nullptr) rt::RelationControllerOpenFiles(*RptMemRelationRef);
    FILESOPENED = 1;
}

void IncomeCalcWindow::AfterOpening()
{
    procedure_window().set(0, rt::Property::Buffer, 1);
    SetUpCalculatorVariables(variables_); // Monthly, under 65, the shown tax years
    IncomeCalcResizerSetup(resizer_, rt::LayoutResizer::ScaleAll, false, false);
    WindowControllerSetResizer(resizer_);
}

void IncomeCalcWindow::BeforeLeaving()
{
    if (FILESOPENED && RptMemRelationRef != nullptr) rt::RelationControllerCloseFiles(*RptMemRelationRef);
}

void IncomeCalcWindow::AfterDispatch()
{
    RECALCULATE(variables_, leapYear_);
    procedure_window().refresh(0, 0);
}

int IncomeCalcWindow::OnWindowEvent()
{
    const int level = WindowController::OnWindowEvent();
    rt::Window& window = procedure_window();
    if (window.current_event() == rt::EVENT_OpenWindow) {
        window.set(controls_.periodCalc, rt::Property::RangeHigh, TimesUpperBound(kMonthly));
        window.focus(controls_.monthlySalary, 0, 0);
    }
    return level;
}

int IncomeCalcWindow::OnNewSelection()
{
    const int level = WindowController::OnNewSelection();
    rt::Window& window = procedure_window();
    const IncomeCalcControls& controls = controls_;
    IncomeCalcVariables& v = variables_;
    const int control = window.event_control();
    if (control == controls.periodType) {
        // Shown by the redisplay that follows the recalculation.
        v.L_PERIODCALC = 1;
        window.set(controls.periodCalc, rt::Property::RangeHigh, TimesUpperBound(v.L_PERIODTYPE.view()[0]));
    } else if (const AmountSpinControl* spin = controls.FindAmountSpin(control)) {
        rt::Money11& amount = v.inputs.*(spin->amount);
        if (amount < rt::Money11()) amount = rt::Money11();
        window.refresh(0, 0);
    }
    return level;
}

int IncomeCalcWindow::OnSelected()
{
    rt::Window& window = procedure_window();
    const IncomeCalcControls& controls = controls_;
    const int control = window.event_control();
    if (control == controls.dependants || controls.FindAmountSpin(control) != nullptr) {
        window.focus(control, 0, 0); // the whole text selected: typing replaces the value
    }
    return WindowController::OnSelected();
}

int IncomeCalcWindow::OnAccepted()
{
    const IncomeCalcControls& controls = controls_;
    const int control = procedure_window().event_control();
    if (control == controls.print) PrepareReportTable();
    const int level = WindowController::OnAccepted();
    if (control == controls.emailRegion) {
        OpenLink("mailto:" + LabelText(procedure_window(), controls.email));
    } else if (control == controls.clear) {
        UpdateComponents();
        ClearInputs();
    } else if (control == controls.print) {
        UpdateComponents();
        FILTERREPORT();
        RefreshWindow(0);
    }
    return level;
}

int IncomeCalcWindow::OnControlEvent()
{
    const int level = WindowController::OnControlEvent();
    rt::Window& window = procedure_window();
    const IncomeCalcControls& controls = controls_;
    const int control = window.event_control();
    const rt::Event event = window.current_event();
    if (control == controls.websiteRegion || control == controls.emailRegion) {
        if (event == rt::EVENT_MouseIn) rt::MouseCursorSet(rt::Cursor::Hand);
        if (event == rt::EVENT_MouseOut) rt::MouseCursorSet(rt::Cursor::Default);
        if (event == rt::EVENT_MouseUp && control == controls.websiteRegion) {
            OpenLink(LabelText(window, controls.website));
        }
    } else if (control == controls.providedVehicle) {
        window.post(rt::EVENT_Accepted, controls.vehicleHelp);
    }
    return level;
}

// Clear: every input back to its cleared value, Monthly, under 65. Times
// gets the bound of Monthly, as choosing Monthly gives it; a Times within
// that bound stays, a larger one (left from Daily or Weekly) becomes 1, so a
// monthly amount is never spread over more months than Monthly allows.
void IncomeCalcWindow::ClearInputs()
{
    IncomeCalcVariables& v = variables_;
    v.inputs = CalculatorInputs{};
    v.L_PERIODTYPE = kMonthlyText;
    v.L_AGERANGE = kUnder65;
    const int monthlyBound = TimesUpperBound(kMonthly);
    procedure_window().set(controls_.periodCalc, rt::Property::RangeHigh, monthlyBound);
    if (v.L_PERIODCALC > monthlyBound) v.L_PERIODCALC = 1;
    procedure_window().refresh(0, 0);
}

// Print, before the runtime's own handling: the report table closed, opened
// for exclusive use and emptied, then one record per tax-year column. An
// error of the preparation is shown and the preparation goes on.
void IncomeCalcWindow::PrepareReportTable()
{
    const IncomeCalcVariables& v = variables_;
    rt::FileClose(RPTMEM);
    rt::FileOpen(RPTMEM, kReadWriteDenyAll);
    rt::FileEmpty(RPTMEM);
    if (rt::LastErrorCode() != 0) rt::MessageDialog(rt::LastErrorText());

    for (int k = 0; k < kTaxYearColumns; ++k) {
        FillRptMemRecord(RptMemBuffer, v, k);
        if (RptMemFileRef != nullptr) rt::FileControllerInsertRecordPlain(*RptMemFileRef);
    }
}

// The shell call of both contact links: operation "open", no parameters,
// the current directory, show normally. Its result is not examined.
void IncomeCalcWindow::OpenLink(std::string_view file)
{
    // The file is cut after trimming: a blank that lands at the cut stays.
    linkFile_ = std::string(file.substr(0, kLinkBufferSize));
    linkDirectory_ = rt::ShortPathOf("").substr(0, kLinkBufferSize);
    const long long owner = procedure_window().get(0, rt::Property::Handle).number();
    rt::ShellExecuteA(owner, "open", linkFile_, "", linkDirectory_, kShowNormal);
}

} // namespace quorva
