#pragma once
// Report procedures: a window controller that runs a report behind a small
// progress window, and the record processor that feeds it records.
//
// A report procedure derives ReportController (a WindowController) and
// RecordProcessor, ties them to its report layout and previewer and runs the
// controller:
//
//     rt::ReportControllerBind(controller, processor, report, previewer);
//     rt::RecordProcessorBind(processor, view, relation, kPercentText, nullptr, &thermometer);
//     int response = controller.RunProcedure(); // 1 all records taken, 2 not
//
// What happens then, on the progress window's events:
//   EVENT_OpenWindow  the processor opens the view and reads the first record
//                     (RECORDSPROCESSED 1); the report is opened. An empty
//                     table ends the run at once with response 2 and the
//                     error "No Records" through the controller's ERRORS.
//   EVENT_Timer       records are taken in adaptive batches: OnRecord for the
//                     current record, then the next read. RECORDSPERCYCLE
//                     records make a batch; after a batch, with e the
//                     hundredths of a second the event has used so far, the
//                     batch doubles when 5e < 4 x TIMESLICE, another batch
//                     runs in the same event when 2e < TIMESLICE, and the
//                     batch halves (down to 1) when 2e > 3 x TIMESLICE. When a
//                     read finds no further record the response becomes 1,
//                     the timer stops and EVENT_CloseWindow is posted.
//   EVENT_CloseWindow the last page is completed; with response 1 the pages
//                     go through the previewer and, when the user chose
//                     Print there, to the current print target
//                     (PrintReportPages, under the previewer's DOCUMENTNAME);
//                     otherwise they are dropped. While the printer is
//                     waited for, the progress window's Cancel and close box
//                     cancel the printing (nothing printed, nothing kept,
//                     a message says so); the window is off the screen
//                     before any message about the printing. Cancel (a button registered with
//                     response 2) and the close box end the run this way too.
//
// Progress: after every successful read the percentage RECORDSPROCESSED x 100
// / RECORDSTOPROCESS (fraction dropped, at most 100) goes into the progress
// variable, and the progress text control shows it as "33% Complete".
//
// Time is taken from the runtime's clock (the display backend's), so under
// the headless backend a run is fully deterministic.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report_engine/report.h"
#include "platform/runtime/controller.h"
#include "platform/table/file_controller.h"
#include "platform/table/view.h"

namespace rt {

class ReportPreviewer;

// Estimates progress from key positions in other runtimes. This runtime
// counts records instead, so none is ever needed; one given is ignored.
class StepManager;

// Reads the records of a report through a view and hands each to OnRecord.
class RecordProcessor {
public:
    RecordProcessor() = default;
    // Ends the processor (closes the view when it is still open).
    virtual ~RecordProcessor();
    RecordProcessor(const RecordProcessor&) = delete;
    RecordProcessor& operator=(const RecordProcessor&) = delete;

    // --- Members, set by RecordProcessorBind
    View* VIEW = nullptr;
    RelationController* RELATION = nullptr;
    int PERCENTFIELD = 0;                    // control showing "nn% Complete" (0: none)
    std::uint8_t* PROGRESSVARIABLE = nullptr; // takes the percentage (nullptr: none)
    std::int32_t RECORDSPROCESSED = 0;       // successful reads of this run
    std::int32_t RECORDSTOPROCESS = 0;       // records in the table when the run began

    // The per-record operation, called once for every record read, with the
    // record in the table's record buffer. Levels: 0 go on; 5 ends the timer
    // event after this record; 3 stops processing and closes the window. The
    // base takes every record and returns 0.
    virtual int OnRecord();

    // --- Used by ReportController
    enum class ReadResult { Record, EndOfRecords, Failed };
    // Starts a run: counts the records, opens the view at its start and reads
    // the first record.
    ReadResult Open();
    // Reads the next record.
    ReadResult Next();
    // Ends a run: closes the view when it is open.
    void Close();
    bool is_open() const { return open_; }
    // The percentage last shown; -1 before the first.
    int percent_shown() const { return percent_shown_; }

private:
    ReadResult Read();
    void ShowProgress();

    bool open_ = false;
    int percent_shown_ = -1;
};

// Ties the processor to its view, the relation manager of the view's table,
// the progress text control, a step manager (none) and the progress
// variable, which it sets to 0.
void RecordProcessorBind(RecordProcessor& processor, View& view, RelationController& relation,
                         int progress_text_control, StepManager* step_manager, std::uint8_t* progress_variable);
// Chooses the reading order. The runtime's views read in the table's
// natural order (insertion order), which is what no key (nullptr) asks for;
// a key order cannot be given and is refused with false.
bool RecordProcessorSetOrder(RecordProcessor& processor, const KeyBase* key);
// Ends the processor: closes its view when it is still open.
void RecordProcessorKill(RecordProcessor& processor);

class ReportController : public WindowController {
public:
    // --- Members
    RecordProcessor* PROCESS = nullptr;
    report::Report* REPORT = nullptr;
    ReportPreviewer* PREVIEWER = nullptr;
    std::int32_t RECORDSPERCYCLE = 0; // records per batch
    std::int32_t TIMESLICE = 0;       // hundredths of a second a timer event may use
    std::uint8_t SKIPPREVIEW = 0;     // 1: print at the end of the run without a preview
    std::int32_t ZOOM = 0;            // the preview's zoom (percent, or a ReportPreviewer zoom mode)

    // ReportControllerShutdown: drops the pages, ends the previewer and the
    // processor (closing the view), then the window controller's Shutdown.
    // 5 and nothing else when it was shut down already.
    int Shutdown() override;
    // The base, then the processor's first read and the report's opening.
    void OnOpened() override;
    // EVENT_Timer: a batch of records, then the base handling.
    // EVENT_CloseWindow, EVENT_CloseDown: when the close goes ahead, the end
    // of the run (preview, printing or dropping the pages).
    int OnWindowEvent() override;

    // True between the first record's read and the end of the run.
    bool processing() const { return processing_; }
    // True while the report collects pages.
    bool report_opened() const { return report_opened_; }

private:
    void TakeRecords();
    void EndProcessing(std::uint8_t response);
    void EndRun();
    void PrintAtTheEnd(const std::vector<report::Page>& pages, const std::vector<int>& page_numbers,
                       std::string_view document_name);

    bool processing_ = false;
    bool report_opened_ = false;
};

// Ties the four together: RECORDSPERCYCLE 1, TIMESLICE 100; readies the
// previewer for the report's pages and orientation.
void ReportControllerBind(ReportController& controller, RecordProcessor& processor, report::Report& report,
                          ReportPreviewer& previewer);
int ReportControllerShutdown(ReportController& controller);

// Sends pages of a finished report to the current print target; numbers
// are 1-based, in the order to print. A failure is shown in a message box
// (never a printer dialog) and gives false: the box says that the report was
// not printed and why, and when the printer could not take the pages, that
// they were saved instead as a PDF file named after `document_name` ("Tax
// Details 2024.pdf", empty: "Report.pdf") in the current folder, naming it
// (report::PrintOrKeep).
bool PrintReportPages(const std::vector<report::Page>& pages, const std::vector<int>& page_numbers,
                      std::string_view document_name = {});

} // namespace rt
