#pragma once
// PRINTREPORT: the one-page "Tax Details" report of the tax year
// G_REPORTYEAR, with the header lines G_HEADER1 and G_HEADER2.
//
// It opens the progress window P12$PROGRESSWINDOW, reads RPTMEM through the
// thread's RptMemView while the window's timer runs (every tenth of a
// second), prints the detail band for the record whose tax year is
// G_REPORTYEAR only, and at the end of the records shows the page in the
// print preview (maximised, 100 %), from which the user prints it on the
// current print target. ThreadResponse is then 1; it is 2 when the run was
// cancelled (Cancel, the close box) or found no records.
//
// The progress window's placement is kept in the INI section "PRINTREPORT"
// and the preview's through ProgramSettings.

#include <cstdint>
#include <memory>

#include "common/navigator/field_navigator.h"
#include "platform/report_engine/report.h"
#include "platform/report_preview/report_controller.h"
#include "platform/report_preview/report_previewer.h"
#include "platform/runtime/description.h"
#include "platform/runtime/window.h"

namespace quorva {

void PRINTREPORT();

// Control numbers of P12$PROGRESSWINDOW.
inline constexpr int QPROGRESS_USERSTRING = 1;
inline constexpr int QPROGRESS_THERMOMETER = 2;
inline constexpr int QPROGRESS_PCTTEXT = 3;
inline constexpr int QPROGRESS_CANCEL = 4;

// The progress window: "Progress...", Arial 10, 232 x 64 dialog units,
// centred; its thermometer is bound to PROGRESS:THERMOMETER.
extern const rt::WindowDescription P12_PROGRESSWINDOW;

struct PrintReportCall;

class PrintReportController : public rt::ReportController {
public:
    explicit PrintReportController(PrintReportCall& call) : call_(call) {}

    std::uint8_t REQUEST = 0;              // the request the procedure was started with
    std::int32_t* VCRREQUEST = nullptr;     // the thread's navigation request

    int Setup() override;    // PrintReportSetup
    int Shutdown() override; // PrintReportShutdown
    int OnEvent() override;  // PrintReportOnEvent

    PrintReportCall& call() const { return call_; }

private:
    PrintReportCall& call_;
};

class PrintReportProcessor : public rt::RecordProcessor {
public:
    explicit PrintReportProcessor(PrintReportCall& call) : call_(call) {}

    int OnRecord() override; // PrintReportOnRecord

    PrintReportCall& call() const { return call_; }

private:
    PrintReportCall& call_;
};

// The controller's and processor's operations.
int PrintReportSetup(PrintReportController& controller);
int PrintReportSetupHook(PrintReportController& controller); // does nothing; 0
int PrintReportShutdown(PrintReportController& controller);
int PrintReportOnEvent(PrintReportController& controller);
int PrintReportOnRecord(PrintReportProcessor& processor);

// What one PRINTREPORT call owns; its controller and processor reach the
// rest through it.
struct PrintReportCall {
    std::uint8_t PROGRESS_THERMOMETER = 0;
    FieldNavigator navigator;
    std::unique_ptr<rt::Window> window;         // P12$PROGRESSWINDOW
    std::unique_ptr<rt::report::Report> report; // P12$REPORT
    std::unique_ptr<PrintReportController> controller;
    std::unique_ptr<PrintReportProcessor> processor;
    std::unique_ptr<rt::ReportPreviewer> previewer;
};

} // namespace quorva
