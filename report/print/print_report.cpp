#include "report/print/print_report.h"

#include <utility>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/base/placement.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/runtime.h"
#include "platform/table/file_controller.h"
#include "report/print/report_layout.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace quorva {
namespace {

constexpr const char* kProcedureName = "PRINTREPORT";
constexpr const char* kPlacementSection = "PRINTREPORT";
constexpr int kTimerHundredths = 10;
constexpr int kPreviewZoom = 100;
constexpr std::uint8_t kCancelled = 2;

// Once per thread: PrintReportViewUsed is set by the thread's first run.
thread_local bool PrintReportStaticGuard = false;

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
    thermometer.bound = true;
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

const rt::WindowDescription P12_PROGRESSWINDOW = ProgressWindow();

void PRINTREPORT()
{
    if (!PrintReportStaticGuard) {
        PrintReportStaticGuard = true;
        PrintReportViewUsed = 1;
    }
    PrintReportCall call;
    call.PROGRESS_THERMOMETER = 0;
    call.navigator.FieldNavigatorConstruct();

    call.window = std::make_unique<rt::Window>(P12_PROGRESSWINDOW,
                                               std::vector<rt::Binding>{rt::Bind(&call.PROGRESS_THERMOMETER)});
    call.report = std::make_unique<rt::report::Report>(P12_REPORT(RptMemSourcesOf(RptMemBuffer)));

    call.controller = std::make_unique<PrintReportController>(call);
    call.processor = std::make_unique<PrintReportProcessor>(call);
    call.previewer = std::make_unique<rt::ReportPreviewer>();
    call.previewer->ALLOWPRINTCURRENT = 1;
    call.previewer->ALLOWSENDREPORT = 0;
    call.previewer->ONEPAGEREPORTLANDSCAPE = 0;

    ThreadResponse = static_cast<std::uint8_t>(call.controller->RunProcedure());

    call.previewer.reset();
    rt::RecordProcessorKill(*call.processor);
    call.processor.reset();
    call.controller.reset();
    call.report.reset();
    call.window.reset();
    call.navigator.FieldNavigatorDestruct();
}

// ---------------------------------------------------------------------------
// The controller

int PrintReportController::Setup() { return PrintReportSetup(*this); }
int PrintReportController::Shutdown() { return PrintReportShutdown(*this); }
int PrintReportController::OnEvent() { return PrintReportOnEvent(*this); }
int PrintReportProcessor::OnRecord() { return PrintReportOnRecord(*this); }

int PrintReportSetupHook(PrintReportController& /*controller*/) { return rt::LevelGoOn; }

int PrintReportSetup(PrintReportController& controller)
{
    PrintReportCall& call = controller.call();
    ProgramErrorReporter.track_procedure(kProcedureName, rt::Track::Enter);
    controller.REQUEST = ThreadRequest;
    if (int level = controller.WindowController::Setup()) return level;

    controller.FIRSTFIELD = 1;
    controller.VCRREQUEST = &ThreadNavigationRequest;
    controller.ERRORS = &ProgramErrorReporter;
    ThreadRequest = 0;
    ThreadResponse = 0;

    if (RptMemRelationRef) rt::RelationControllerOpenFiles(*RptMemRelationRef);
    controller.FILESOPENED = 1;

    controller.OpenWindow(*call.window);
    PrintReportSetupHook(controller);

    rt::WindowPlacement placement;
    if (rt::IniSettingsRestoreWindow(ProgramSettings, kPlacementSection, placement))
        call.window->set_placement(placement);

    if (RptMemRelationRef)
        rt::RecordProcessorBind(*call.processor, RptMemView, *RptMemRelationRef, QPROGRESS_PCTTEXT, nullptr,
                                &call.PROGRESS_THERMOMETER);
    rt::RecordProcessorSetOrder(*call.processor, nullptr);

    controller.WindowControllerRegisterButton(QPROGRESS_CANCEL, kCancelled);
    rt::ReportControllerBind(controller, *call.processor, *call.report, *call.previewer);

    rt::PropertySet(QPROGRESS_USERSTRING, rt::Property::Text, "");
    if (RptMemRelationRef) rt::RelationControllerQuickScanMode(*RptMemRelationRef, true, true);
    rt::PropertySet(0, rt::Property::Timer, kTimerHundredths);

    controller.SKIPPREVIEW = 0;
    controller.ZOOM = kPreviewZoom;

    rt::ReportPreviewerUseSettings(*call.previewer, ProgramSettings);
    call.previewer->ALLOWUSERZOOM = 1;
    call.previewer->MAXIMIZE = 1;

    controller.RegisterAlertKeys();
    call.navigator.FieldNavigatorPrepareControls(0);
    return rt::LevelGoOn;
}

int PrintReportShutdown(PrintReportController& controller)
{
    if (int level = rt::ReportControllerShutdown(controller)) return level;
    if (controller.FILESOPENED && RptMemRelationRef) rt::RelationControllerCloseFiles(*RptMemRelationRef);
    if (controller.OPENED)
        rt::IniSettingsSaveWindow(ProgramSettings, kPlacementSection, controller.call().window->placement());
    ProgramErrorReporter.track_procedure(kProcedureName, rt::Track::Leave);
    return rt::LevelGoOn;
}

int PrintReportOnEvent(PrintReportController& controller)
{
    if (controller.call().navigator.FieldNavigatorHandleKey()) return rt::LevelHandled;
    return controller.ReportController::OnEvent();
}

int PrintReportOnRecord(PrintReportProcessor& processor)
{
    const int level = processor.RecordProcessor::OnRecord();
    if (RPTMEM_TAXYEAR == G_REPORTYEAR) rt::report::ReportPrintBand(*processor.call().report, kDetailBand);
    return level;
}

} // namespace quorva
