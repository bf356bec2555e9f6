/*
 * Drives a report run through the window runtime. RecordProcessor reads the bound view record by
 * record and shows progress, and ReportController takes the records in timed batches on each timer
 * event. When processing ends, the controller posts a close to its window; that close leads to
 * EndRun, which completes the report, may show the preview, and prints through PrintOrKeep. A
 * message tells the user when the pages were not printed, and where they were kept instead.
 */
#include "platform/report_preview/report_controller.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/base/last_error.h"
#include "platform/report_engine/print_target.h"
#include "platform/report_preview/report_previewer.h"
#include "platform/runtime/runtime.h"

namespace rt {
namespace {

// Batches stop growing here, so doubling can never overflow.
constexpr std::int32_t kMostRecordsPerCycle = 1 << 24;

constexpr const char* kNoRecordsTitle = "No Records";
constexpr const char* kNoRecordsText = "There are no records available to process.";

// A view that is bound to an instance reads from that instance; otherwise it reads from its
// table's own instance.
TableInstance& InstanceOf(View& view) { return view.bound() ? *view.bound() : view.table().instance(); }

void RefreshControlsShowing(const void* variable)
{
    Window* window = ActiveWindow();
    if (!window || !variable) return;
    // Controls are numbered from 1 to control_count, and each one bound to the variable's address
    // is redrawn.
    for (int control = 1; control <= window->control_count(); ++control) {
        const Binding* binding = window->binding(control);
        if (binding && binding->address() == variable) window->refresh(control, control);
    }
}

constexpr std::string_view kDefaultDocumentName = "Report";

// What the user is told when pages were not printed: that they were not and
// why, then where they were kept (or why they could not be).
std::string NotPrintedText(const report::PrintOutcome& outcome)
{
    // Example: kept_in "/home/u/Report (2).pdf" adds that the report was saved as "Report (2).pdf"
    // in the folder /home/u.
    std::string text = "The report was not printed.\n" + outcome.error;
    if (!outcome.kept_in.empty()) {
        const std::filesystem::path kept(outcome.kept_in);
        text += "\n\nIt was saved instead as the PDF file \"" + kept.filename().string() + "\" in the folder " +
                kept.parent_path().string() + ".";
    } else if (!outcome.keep_error.empty()) {
        text += "\n\nIt could not be saved as a PDF file either. " + outcome.keep_error;
    }
    return text;
}

report::PrintOutcome PrintOrKeepReport(const std::vector<report::Page>& pages, const std::vector<int>& page_numbers,
                                       std::string_view document_name)
{
    // An empty document name becomes "Report", so the kept file is still named.
    return report::PrintOrKeep(pages, page_numbers, document_name.empty() ? kDefaultDocumentName : document_name);
}

// Returns whether the pages were printed. A cancelled outcome is not printed either, so it also
// gets the message.
bool SayIfNotPrinted(const report::PrintOutcome& outcome)
{
    if (outcome.printed) return true;
    MessageDialog(NotPrintedText(outcome), "Printing", ICON_Exclamation, BUTTON_OK);
    return false;
}

} // namespace

bool PrintReportPages(const std::vector<report::Page>& pages, const std::vector<int>& page_numbers,
                      std::string_view document_name)
{
    return SayIfNotPrinted(PrintOrKeepReport(pages, page_numbers, document_name));
}

// ---------------------------------------------------------------------------
// RecordProcessor

RecordProcessor::~RecordProcessor() { Close(); }

// The default handler takes each record without doing anything and asks to go on.
int RecordProcessor::OnRecord() { return LevelGoOn; }

RecordProcessor::ReadResult RecordProcessor::Open()
{
    // Closing first means a second Open restarts from the first record instead of carrying on from
    // the old position.
    Close();
    RECORDSPROCESSED = 0;
    RECORDSTOPROCESS = 0;
    // -1 is no valid percentage, so the first record always updates the progress display.
    percent_shown_ = -1;
    if (!VIEW) return ReadResult::Failed;
    if (RELATION && RELATION->file()) RELATION->file()->BeforeUse(UseKind::Read);
    // The total is taken before the view opens, and it is the base of the percentage in
    // ShowProgress.
    RECORDSTOPROCESS = static_cast<std::int32_t>(InstanceOf(*VIEW).records());
    if (!VIEW->open()) {
        if (RELATION && RELATION->file()) RELATION->file()->ReportFailure("read", LastErrorCode());
        return ReadResult::Failed;
    }
    open_ = true;
    VIEW->set();
    // Reads the first record at once, so the caller knows right away whether there is anything to
    // process.
    return Read();
}

RecordProcessor::ReadResult RecordProcessor::Next()
{
    if (!open_) return ReadResult::Failed;
    return Read();
}

RecordProcessor::ReadResult RecordProcessor::Read()
{
    if (VIEW->next()) {
        ++RECORDSPROCESSED;
        ShowProgress();
        return ReadResult::Record;
    }
    const int code = LastErrorCode();
    // Running out of records is the normal end, so it is not reported as a failure.
    if (code == RecordNotAvailable) return ReadResult::EndOfRecords;
    if (RELATION && RELATION->file()) RELATION->file()->ReportFailure("read", code);
    return ReadResult::Failed;
}

void RecordProcessor::Close()
{
    // Closes the view only when this processor opened it and it is still open.
    if (open_ && VIEW && VIEW->is_open()) VIEW->close();
    open_ = false;
}

void RecordProcessor::ShowProgress()
{
    long long percent = 100;
    // Example: 37 of 200 records gives 3700 / 200 = 18 %. When the total is 0 or negative, the
    // display shows 100 %.
    if (RECORDSTOPROCESS > 0)
        percent = std::min<long long>(100, static_cast<long long>(RECORDSPROCESSED) * 100 / RECORDSTOPROCESS);
    // The bound controls and the text control are updated only when the whole percentage changes.
    if (percent == percent_shown_) return;
    percent_shown_ = static_cast<int>(percent);
    if (PROGRESSVARIABLE) {
        *PROGRESSVARIABLE = static_cast<std::uint8_t>(percent);
        RefreshControlsShowing(PROGRESSVARIABLE);
    }
    if (PERCENTFIELD && ActiveWindow())
        PropertySet(PERCENTFIELD, Property::Text, std::to_string(percent) + "% Complete");
}

void RecordProcessorBind(RecordProcessor& processor, View& view, RelationController& relation,
                         int progress_text_control, StepManager* /*step_manager*/, std::uint8_t* progress_variable)
{
    processor.VIEW = &view;
    processor.RELATION = &relation;
    processor.PERCENTFIELD = progress_text_control;
    processor.PROGRESSVARIABLE = progress_variable;
    // The progress variable starts at 0 before any record is read.
    if (progress_variable) *progress_variable = 0;
}

// Succeeds only when no key is given; the processor is left unchanged in either case.
bool RecordProcessorSetOrder(RecordProcessor& /*processor*/, const KeyBase* key) { return key == nullptr; }

void RecordProcessorKill(RecordProcessor& processor) { processor.Close(); }

// ---------------------------------------------------------------------------
// ReportController

void ReportControllerBind(ReportController& controller, RecordProcessor& processor, report::Report& report,
                          ReportPreviewer& previewer)
{
    controller.PROCESS = &processor;
    controller.REPORT = &report;
    controller.PREVIEWER = &previewer;
    // Batches start at one record, and TakeRecords adjusts the size from the time each batch
    // takes; 100 hundredths is a slice of one second.
    controller.RECORDSPERCYCLE = 1;
    controller.TIMESLICE = 100;
    // Pages left over from an earlier run are dropped when the controller is bound.
    report.discard_pages();
    previewer.ONEPAGEREPORTLANDSCAPE = 0;
}

// The qualified call runs ReportController's own Shutdown, even where a derived class overrides
// it.
int ReportControllerShutdown(ReportController& controller) { return controller.ReportController::Shutdown(); }

int ReportController::Shutdown()
{
    if (DEAD) return LevelHandled;
    if (REPORT) {
        // On shutdown the report is closed and its pages dropped, so an unfinished run is neither
        // previewed nor printed.
        if (report_opened_) REPORT->close();
        REPORT->discard_pages();
    }
    report_opened_ = false;
    processing_ = false;
    if (PROCESS) PROCESS->Close();
    return WindowController::Shutdown();
}

void ReportController::OnOpened()
{
    WindowController::OnOpened();
    if (!PROCESS) return;
    switch (PROCESS->Open()) {
    case RecordProcessor::ReadResult::Record:
        processing_ = true;
        if (REPORT) {
            REPORT->open();
            report_opened_ = true;
            const report::ReportLayout& layout = REPORT->layout();
            // The previewer is told the page is landscape when the paper is wider than it is tall.
            if (PREVIEWER) PREVIEWER->ONEPAGEREPORTLANDSCAPE = layout.paper_width > layout.paper_height ? 1 : 0;
        }
        break;
    case RecordProcessor::ReadResult::EndOfRecords:
        // Response 2 means no pages will be previewed or printed; the window is closed and the
        // user learns there were no records.
        EndProcessing(2);
        if (ERRORS)
            ERRORS->report(kNoRecordsTitle, kNoRecordsText);
        else
            MessageDialog(kNoRecordsText, kNoRecordsTitle, ICON_Exclamation, BUTTON_OK);
        break;
    case RecordProcessor::ReadResult::Failed:
        // Read has already reported the failure through the relation's file, so no further message
        // is shown here.
        EndProcessing(2);
        break;
    }
}

int ReportController::OnWindowEvent()
{
    const Event event = window() ? window()->current_event() : EVENT_None;
    if (event == EVENT_Timer) {
        TakeRecords();
        return WindowController::OnWindowEvent();
    }
    // The base class handles the close first, and only when it lets the close go on does the run
    // end and print.
    const int level = WindowController::OnWindowEvent();
    if ((event == EVENT_CloseWindow || event == EVENT_CloseDown) && level == LevelGoOn) EndRun();
    return level;
}

void ReportController::TakeRecords()
{
    if (!processing_ || !PROCESS) return;
    // The batch loop below needs at least one record per batch, so a smaller size is raised to 1.
    if (RECORDSPERCYCLE < 1) RECORDSPERCYCLE = 1;
    // The time slice is in hundredths of a second.
    const std::int64_t started = ClockMilliseconds() / 10;
    std::int32_t taken = 0;
    for (;;) {
        while (taken < RECORDSPERCYCLE) {
            const int level = PROCESS->OnRecord();
            ++taken;
            // LevelStop ends processing with whatever RESPONSE already holds.
            if (level == LevelStop) {
                EndProcessing(RESPONSE);
                return;
            }
            switch (PROCESS->Next()) {
            case RecordProcessor::ReadResult::Record: break;
            case RecordProcessor::ReadResult::EndOfRecords:
                // Response 1, which EndRun requires before previewing or printing, is given only
                // when at least one record was processed.
                EndProcessing(PROCESS->RECORDSPROCESSED > 0 ? 1 : 2);
                return;
            case RecordProcessor::ReadResult::Failed:
                EndProcessing(2);
                return;
            }
            // LevelHandled ends this timer tick after the next record has been read.
            if (level == LevelHandled) return;
        }
        const std::int64_t elapsed = ClockMilliseconds() / 10 - started;
        // taken is not reset, so after a doubling the inner loop takes only the extra records.
        // Example with TIMESLICE 100: a batch taking 30 hundredths gives 150 < 400, so the size
        // doubles, and since 60 < 100 another batch runs in the same tick.
        if (5 * elapsed < 4 * static_cast<std::int64_t>(TIMESLICE) && RECORDSPERCYCLE < kMostRecordsPerCycle)
            RECORDSPERCYCLE *= 2;
        if (2 * elapsed < TIMESLICE) continue;
        // Example: a batch taking 160 hundredths gives 320 > 300, so the next tick uses half as
        // many records.
        if (2 * elapsed > 3 * static_cast<std::int64_t>(TIMESLICE) && RECORDSPERCYCLE > 1) RECORDSPERCYCLE /= 2;
        return;
    }
}

void ReportController::EndProcessing(std::uint8_t response)
{
    processing_ = false;
    RESPONSE = response;
    if (Window* w = window()) {
        // The timer is stopped first so no more batches run, and then the posted close leads to
        // EndRun through OnWindowEvent.
        w->set(0, Property::Timer, 0);
        w->post(EVENT_CloseWindow);
    }
}

void ReportController::EndRun()
{
    processing_ = false;
    if (Window* w = window()) w->set(0, Property::Timer, 0);
    if (!report_opened_ || !REPORT) return;
    // Closing completes the last page, so pages() holds every page of the run.
    REPORT->close();
    report_opened_ = false;
    const std::vector<report::Page>& pages = REPORT->pages();
    const int page_count = static_cast<int>(pages.size());
    if (RESPONSE == 1 && page_count > 0) {
        std::vector<int> all;
        for (int n = 1; n <= page_count; ++n) all.push_back(n);
        // Without a previewer, or when SKIPPREVIEW is set, all pages are printed directly;
        // otherwise pages are printed only when Display returns 1, and then only the pages the
        // previewer chose.
        if (SKIPPREVIEW || !PREVIEWER) {
            PrintAtTheEnd(pages, all, PREVIEWER ? std::string_view(PREVIEWER->DOCUMENTNAME) : std::string_view());
        } else if (PREVIEWER->Display(pages, ZOOM, 1, 1, 1) == 1) {
            PrintAtTheEnd(pages, PREVIEWER->pages_to_print(), PREVIEWER->DOCUMENTNAME);
        }
    }
    // The pages are dropped whether or not they were printed.
    REPORT->discard_pages();
}

// The progress window stands while the pages go to the printer, and its
// Cancel (or its close box) cancels the printing: the pages are then not
// printed and not kept, and the message says so. It is off the screen
// before any message about the printing.
void ReportController::PrintAtTheEnd(const std::vector<report::Page>& pages, const std::vector<int>& page_numbers,
                                     std::string_view document_name)
{
    report::PrintOutcome outcome;
    {
        // Each check drains the waiting input. A close request, or an accepted control found among
        // BUTTONS by its control number, counts as the user cancelling.
        report::PrintCancelScope cancel([this] {
            for (const auto& [event, control] : TakeWaitingInput()) {
                if (event == EVENT_CloseWindow) return true;
                if (event == EVENT_Accepted && BUTTONS) {
                    BUTTONS->buffer.control = control;
                    if (BUTTONS->get_by_field(&RegisteredButton::control)) return true;
                }
            }
            return false;
        });
        // The inner block ends the cancel scope as soon as printing returns, so nothing asks this
        // window about cancelling once it closes.
        outcome = PrintOrKeepReport(pages, page_numbers, document_name);
    }
    if (Window* progress = window()) progress->close();
    SayIfNotPrinted(outcome);
}

} // namespace rt
