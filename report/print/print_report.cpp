/*
 * Runs PRINTREPORT as a progress window whose controller ties a record processor over RPTMEM to
 * the P12$REPORT layout and a previewer. BeforeOpening clears the thread's request and response
 * and opens the relation's files. AfterOpening binds processor, report and previewer, then starts
 * the window's timer. BeforeLeaving closes the files again. Each record read passes through
 * PrintReportProcessor::OnRecord, which prints the detail band only for the chosen tax year;
 * RunProcedure's result becomes ThreadResponse.
 */
#include "report/print/print_report.h"

#include <string>
#include <string_view>
#include <utility>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/runtime.h"
#include "platform/table/file_controller.h"
#include "report/print/report_layout.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace quorva {
namespace {

constexpr std::string_view kProcedureName = "PRINTREPORT";
constexpr std::string_view kPlacementSection = "PRINTREPORT";
// The timer counts in hundredths of a second, so 10 fires every tenth of a second.
constexpr int kTimerHundredths = 10;
constexpr int kPreviewZoom = 100;
// The value the Cancel button hands the frame; it comes back from RunProcedure and so becomes
// ThreadResponse.
constexpr std::uint8_t kCancelled = 2;
// The report's name as a document, followed by its year: a page that cannot
// be printed is saved as "Tax Details 2024.pdf".
constexpr std::string_view kDocumentName = "Tax Details";

// Once per thread: PrintReportViewUsed is set by the thread's first run.
thread_local bool PrintReportStaticGuard = false;

// A centred text control with no variable; its text is set at run time, USERSTRING by AfterOpening
// and PCTTEXT through the record processor.
rt::ControlDescription ProgressText(std::string name, rt::Rect at)
{
    rt::ControlDescription c;
    c.name = std::move(name);
    c.kind = rt::ControlKind::String;
    c.at = at;
    c.alignment = rt::Alignment::Center;
    return c;
}

rt::WindowDescription ProgressWindow()
{
    rt::WindowDescription d;
    d.name = "P12$PROGRESSWINDOW";
    d.title = "Progress...";
    d.width = 232;
    d.height = 64;
    d.font = {.name = "Arial", .size = 10};
    d.centered = true;

    rt::ControlDescription thermometer;
    thermometer.name = "?PROGRESS:THERMOMETER";
    thermometer.kind = rt::ControlKind::Progress;
    thermometer.variable = "PROGRESS:THERMOMETER";
    // The bar's range 0 to 100 fits the std::uint8_t thermometer it is bound to.
    thermometer.at = {7, 18, 216, 12};
    thermometer.range_low = "0";
    thermometer.range_high = "100";

    rt::ControlDescription cancel;
    cancel.name = "?PROGRESS:CANCEL";
    cancel.kind = rt::ControlKind::Button;
    cancel.text = "Cancel";
    cancel.at = {91, 46, 50, 15};

    d.controls = {
        ProgressText("?PROGRESS:USERSTRING", {9, 6, 216, 10}),
        thermometer,
        ProgressText("?PROGRESS:PCTTEXT", {9, 32, 216, 10}),
        cancel,
    };
    return d;
}

} // namespace

// Built once at static initialisation; every controller opens this same description.
const rt::WindowDescription P12_PROGRESSWINDOW = ProgressWindow();

void PRINTREPORT()
{
    // Only the thread's first run takes this branch, so PrintReportViewUsed is set once per
    // thread.
    if (!PrintReportStaticGuard) {
        PrintReportStaticGuard = true;
        PrintReportViewUsed = 1;
    }
    // Declared before the controller, so it is destroyed after it, as the controller's reference
    // requires.
    std::uint8_t PROGRESS_THERMOMETER = 0;
    PrintReportController controller(PROGRESS_THERMOMETER);
    // RunProcedure's int result is narrowed to the thread's byte-wide response.
    ThreadResponse = static_cast<std::uint8_t>(controller.RunProcedure());
}

// ---------------------------------------------------------------------------
// The controller

PrintReportController::PrintReportController(std::uint8_t& thermometer)
    : ProcedureFrame({.procedure = kProcedureName,
                      .errors = &ProgramErrorReporter,
                      .first_field = "?PROGRESS:USERSTRING",
                      .buttons = {{"?PROGRESS:CANCEL", kCancelled}},
                      .settings = &ProgramSettings,
                      .placement_section = kPlacementSection},
                     P12_PROGRESSWINDOW, rt::VariableTable({{"PROGRESS:THERMOMETER", rt::Bind(&thermometer)}})),
      REQUEST(ThreadRequest), thermometer_(thermometer), report_(P12_REPORT(RptMemSourcesOf(RptMemBuffer))), processor_(report_)
{
    // Fixed preview options; AfterOpening sets the zoom, maximise and document name later, after
    // the saved settings are applied.
    previewer_.ALLOWPRINTCURRENT = 1;
    previewer_.ALLOWSENDREPORT = 0;
    previewer_.ONEPAGEREPORTLANDSCAPE = 0;
}

// Runs before any member is destroyed, so the processor is ended while report_, which it refers
// to, still exists.
PrintReportController::~PrintReportController() { rt::RecordProcessorKill(processor_); }

void PrintReportController::BeforeOpening()
{
    VCRREQUEST = &ThreadNavigationRequest;
    // Cleared before the run; PRINTREPORT overwrites ThreadResponse with the run's result when
    // RunProcedure returns.
    ThreadRequest = 0;
    ThreadResponse = 0;
    // With no relation nothing is opened, yet FILESOPENED is still set; BeforeLeaving checks the
    // relation as well.
    if (RptMemRelationRef) rt::RelationControllerOpenFiles(*RptMemRelationRef);
    FILESOPENED = 1;
}

void PrintReportController::AfterOpening()
{
    // The processor shows its percentage in PCTTEXT and moves thermometer_; without a relation it
    // is left unbound.
    if (RptMemRelationRef)
        rt::RecordProcessorBind(processor_, RptMemView, *RptMemRelationRef, control("?PROGRESS:PCTTEXT"), nullptr,
                                &thermometer_);
    rt::RecordProcessorSetOrder(processor_, nullptr);
    rt::ReportControllerBind(*this, processor_, report_, previewer_);

    procedure_window().set(control("?PROGRESS:USERSTRING"), rt::Property::Text, "");
    if (RptMemRelationRef) rt::RelationControllerQuickScanMode(*RptMemRelationRef, true, true);
    // Control 0 is the window itself; its timer drives the record processing.
    procedure_window().set(0, rt::Property::Timer, kTimerHundredths);

    // SKIPPREVIEW 0 keeps the preview step, shown at 100 % zoom.
    SKIPPREVIEW = 0;
    ZOOM = kPreviewZoom;

    rt::ReportPreviewerUseSettings(previewer_, ProgramSettings);
    previewer_.ALLOWUSERZOOM = 1;
    previewer_.MAXIMIZE = 1;
    // For G_REPORTYEAR 2024 this gives "Tax Details 2024".
    previewer_.DOCUMENTNAME = std::string(kDocumentName) + " " + std::to_string(G_REPORTYEAR);
}

void PrintReportController::BeforeLeaving()
{
    // Files are closed only when BeforeOpening opened them through an existing relation.
    if (FILESOPENED && RptMemRelationRef) rt::RelationControllerCloseFiles(*RptMemRelationRef);
}

int PrintReportProcessor::OnRecord()
{
    // The base read fills the shared buffer first; its level is returned unchanged, and records of
    // other years are read but print nothing.
    const int level = RecordProcessor::OnRecord();
    if (RPTMEM_TAXYEAR == G_REPORTYEAR) rt::report::ReportPrintBand(report_, kDetailBand);
    return level;
}

} // namespace quorva
