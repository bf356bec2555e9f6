#pragma once
// PRINTREPORT: the one-page "Tax Details" report of the tax year
// G_REPORTYEAR, with the header lines G_HEADER1 and G_HEADER2.
//
// It opens the progress window P12$PROGRESSWINDOW, reads RPTMEM through the
// thread's RptMemView while the window's timer runs (every tenth of a
// second), prints the detail band for the record whose tax year is
// G_REPORTYEAR only, and at the end of the records shows the page in the
// print preview (maximised, 100 %), from which the user prints it on the
// current print target; a page the printer cannot take is saved as "Tax
// Details 2024.pdf" (the chosen year) in the current folder. ThreadResponse is then 1; it is 2 when the run was
// cancelled (Cancel, the close box) or found no records.
//
// The progress window's placement is kept in the INI section "PRINTREPORT"
// and the preview's through ProgramSettings.

#include <cstdint>

#include "common/navigator/field_navigator.h"
#include "platform/report_engine/report.h"
#include "platform/report_preview/report_controller.h"
#include "platform/report_preview/report_previewer.h"
#include "platform/runtime/description.h"
#include "platform/runtime/procedure_frame.h"

namespace quorva {

void PRINTREPORT();

// The progress window: "Progress...", Arial 10, 232 x 64 dialog units,
// centred; its thermometer shows PROGRESS:THERMOMETER.
extern const rt::WindowDescription P12_PROGRESSWINDOW;

// The report's record processor: prints the detail band for the record of
// the tax year G_REPORTYEAR only.
class PrintReportProcessor : public rt::RecordProcessor {
public:
    explicit PrintReportProcessor(rt::report::Report& report) : report_(report) {}

    int OnRecord() override; // PrintReportOnRecord

private:
    rt::report::Report& report_;
};

// The controller of one PRINTREPORT run. It owns the progress window, the
// navigator, the report P12$REPORT, the record processor and the previewer;
// the frame does the steps every procedure shares.
class PrintReportController : public rt::ProcedureFrame<rt::ReportController, ProcedureNavigator> {
public:
    // thermometer: the procedure's PROGRESS:THERMOMETER, which the progress
    // bar shows; it must outlive the controller.
    explicit PrintReportController(std::uint8_t& thermometer);
    // Ends the processor before it goes.
    ~PrintReportController() override;

    std::uint8_t REQUEST = 0;           // the request the procedure was started with
    std::int32_t* VCRREQUEST = nullptr; // the thread's navigation request

private:
    void BeforeOpening() override;
    void AfterOpening() override;
    void BeforeLeaving() override;

    std::uint8_t& thermometer_;
    rt::report::Report report_; // P12$REPORT
    PrintReportProcessor processor_;
    rt::ReportPreviewer previewer_;
};

} // namespace quorva
