// The report controller and record processor behind a progress window:
// reading at opening, timed batches, progress, the end of the records,
// Cancel and the close box, an empty table, and what reaches the printer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/report_engine/print_target.h"
#include "backends/headless/headless.h"
#include "platform/report_preview/report_controller.h"
#include "platform/report_preview/report_previewer.h"
#include "platform/runtime/runtime.h"
#include "platform/table/file_controller.h"
#include "platform/table/table.h"
#include "platform/table/view.h"
#include "tests/report_preview/report_test_support.h"

namespace {

using ::testing::ElementsAre;
using rt::HeadlessBackend;

// The one-field record buffer that the ROWS table reads into and inserts from; RowsProcessor takes
// the current row's number from RowBuffer.
struct RowRecord {
    std::int32_t number = 0;
};
RowRecord RowBuffer;
rt::Table<RowRecord> ROWS{"ROWS", RowBuffer, {}, {{1, "ROWS:NUMBER"}}};

// The control numbers follow the order of the controls in ProgressDescription: user string,
// thermometer, percent text, Cancel.
constexpr int kUserString = 1;
constexpr int kThermometer = 2;
constexpr int kPercentText = 3;
constexpr int kCancel = 4;

rt::WindowDescription ProgressDescription()
{
    rt::WindowDescription d;
    d.title = "Progress...";
    d.width = 232;
    d.height = 64;
    d.centered = true;
    rt::ControlDescription user{.name = "?USERSTRING", .kind = rt::ControlKind::String, .at = {9, 6, 216, 10}};
    // The bar shows the window variable "THERMOMETER", which the fixture binds to its thermometer
    // member, over a range of 0 to 100.
    rt::ControlDescription bar{.name = "?THERMOMETER", .kind = rt::ControlKind::Progress, .variable = "THERMOMETER",
                               .at = {7, 18, 216, 12}};
    bar.range_low = "0";
    bar.range_high = "100";
    rt::ControlDescription pct{.name = "?PCTTEXT", .kind = rt::ControlKind::String, .at = {9, 32, 216, 10}};
    rt::ControlDescription cancel{.name = "?CANCEL", .kind = rt::ControlKind::Button, .text = "Cancel",
                                  .at = {91, 46, 50, 15}};
    d.controls = {user, bar, pct, cancel};
    return d;
}

// What OnRecord saw for one record: its row number, the percent text and the thermometer's
// position at that moment.
struct Taken {
    std::int32_t row;
    std::string percent_text;
    int thermometer;
    friend bool operator==(const Taken&, const Taken&) = default;
};

class RowsProcessor : public rt::RecordProcessor {
public:
    RowsProcessor(HeadlessBackend& screen, rt::report::Report& report, std::int32_t& shown)
        : screen_(screen), report_(report), shown_(shown)
    {
    }
    int OnRecord() override
    {
        // The base OnRecord runs first, and its level is returned unless level_to_return is set.
        const int level = rt::RecordProcessor::OnRecord();
        // Read after the base call, so each entry shows the progress as of that record's own read;
        // for example, row 1 of 3 shows 33.
        taken.push_back({RowBuffer.number, rt::PropertyGet(kPercentText, rt::Property::Text).text(),
                         static_cast<int>(rt::ActiveWindow()->control(kThermometer).progress)});
        // Moves the headless clock as if the record had taken cost_ms; the batch tests measure the
        // time slice this way.
        screen_.advance_time(cost_ms);
        // print_every 1 prints a band for each row; 100 with at most 20 rows prints none, so there
        // is no page and no preview.
        if (RowBuffer.number % print_every == 0) {
            // shown is the value the report's detail field reads (MakeRowsReport(&shown)), and it
            // is set just before the band prints.
            shown_ = RowBuffer.number;
            rt::report::ReportPrintBand(report_, "?DETAIL");
        }
        return level_to_return ? level_to_return(RowBuffer.number) : level;
    }

    std::vector<Taken> taken;
    std::int64_t cost_ms = 0;
    int print_every = 1;
    std::function<int(std::int32_t)> level_to_return;

private:
    HeadlessBackend& screen_;
    rt::report::Report& report_;
    std::int32_t& shown_;
};

class RowsReport : public rt::ReportController {
public:
    RowsReport(rt::Window& window, std::function<void(RowsReport&)> bind) : window_(window), bind_(std::move(bind)) {}
    int Setup() override
    {
        // A non-zero level from the base Setup ends Setup early with that level.
        if (int level = WindowController::Setup()) return level;
        FIRSTFIELD = kCancel;
        // The reporter keeps its history, but its sink does nothing, so a reported error opens no
        // message box; the empty-table test reads the history.
        errors.set_sink([](const rt::ReportedError&) {});
        ERRORS = &errors;
        OpenWindow(window_);
        // bind_ runs after the window opens and before Cancel and the timer are set up; the
        // fixture's lambda binds the processor, the report and the previewer here.
        bind_(*this);
        // Cancel is registered with 2, the value the Cancel tests expect Run to return.
        WindowControllerRegisterButton(kCancel, 2);
        rt::PropertySet(0, rt::Property::Timer, 10);
        ZOOM = 100;
        return rt::LevelGoOn;
    }
    int OnWindowEvent() override
    {
        // Only timer events that come while records are still being processed are measured; every
        // other event goes straight to the base.
        if (window_.current_event() == rt::EVENT_Timer && processing()) {
            const std::int32_t before = PROCESS->RECORDSPROCESSED;
            const int level = ReportController::OnWindowEvent();
            // RECORDSPROCESSED counts reads, which run one ahead of OnRecord calls; when
            // processing ends inside the event, no further read follows, so one is added. Trace
            // for three rows: before 1, after 3, ended: 3 - 1 + 1 = 3.
            taken_per_timer_event.push_back(PROCESS->RECORDSPROCESSED - before + (processing() ? 0 : 1));
            // The batch size that the base left for the next timer event.
            batch_after_event.push_back(RECORDSPERCYCLE);
            return level;
        }
        return ReportController::OnWindowEvent();
    }

    rt::ErrorReporter errors;
    std::vector<std::int32_t> taken_per_timer_event; // records handed to OnRecord in each timer event
    std::vector<std::int32_t> batch_after_event;

private:
    rt::Window& window_;
    std::function<void(RowsReport&)> bind_;
};

// The headless screen, noting which windows are open when a message shows.
class Screen : public HeadlessBackend {
public:
    // Notes the titles of all open windows before answering, so a test can check which windows
    // stood behind the message.
    int message_box(const rt::MessageBoxRequest& request) override
    {
        std::vector<std::string> titles;
        for (rt::Window* open : rt::OpenWindows()) titles.push_back(open->state().title);
        windows_at_message.push_back(titles);
        return HeadlessBackend::message_box(request);
    }
    std::vector<std::vector<std::string>> windows_at_message;
};

// Members are built in declaration order: report comes before processor, which holds *report, and
// everything the bind lambda uses comes before controller.
class ReportControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs a recording print target, which TearDown removes.
        log = reporttest::InstallRecordingPrintTarget();
        rt::FileCreate(ROWS);
        rt::FileOpen(ROWS, rt::kReadWriteDenyNone);
        file.FILE = &ROWS;
        file.OPENMODE = rt::kReadWriteDenyNone;
        // The file controller and the relation are set up on the created and opened table;
        // TearDown undoes these steps in reverse order.
        file.Setup();
        relation.Setup(file, 1);
        processor.cost_ms = 0;
    }
    void TearDown() override
    {
        // Each step queued with then must have run by the end of the test.
        EXPECT_EQ(screen.steps_left(), 0u) << "a scripted step never ran";
        relation.Shutdown();
        file.Shutdown();
        rt::FileClose(ROWS);
        rt::FileDestroy(ROWS);
        reporttest::RemovePrintTarget();
    }

    // Inserts rows numbered 1 to count, then sets the buffer back to 0 so that a later read
    // visibly loads a row.
    void AddRows(int count)
    {
        for (int n = 1; n <= count; ++n) {
            RowBuffer.number = n;
            ASSERT_TRUE(rt::FileInsert(ROWS));
        }
        RowBuffer.number = 0;
    }

    // Acts once the preview window is the innermost window.
    void WhenPreviewOpens(std::function<void(HeadlessBackend&)> act)
    {
        // The script is offered each time the screen waits. It passes (returns false) until the
        // innermost window is "Print Preview", then acts once; after that, done makes it pass on
        // every later call.
        screen.set_script([act, done = false](HeadlessBackend& s) mutable {
            if (done || s.title() != "Print Preview") return false;
            done = true;
            act(s);
            return true;
        });
    }

    int Run() { return controller.RunProcedure(); }

    Screen screen;
    std::shared_ptr<reporttest::PrintLog> log;
    rt::FileController file;
    rt::RelationController relation;
    rt::View view{ROWS, {1}};
    std::uint8_t thermometer = 77;
    std::int32_t shown = 0;
    rt::Window window{ProgressDescription(), rt::VariableTable({{"THERMOMETER", rt::Bind(&thermometer)}})};
    std::unique_ptr<rt::report::Report> report = reporttest::MakeRowsReport(&shown);
    RowsProcessor processor{screen, *report, shown};
    rt::ReportPreviewer previewer;
    // This lambda is bind_, which runs inside RowsReport::Setup after the progress window opens.
    RowsReport controller{window, [this](RowsReport& c) {
                              // Binds the percent text to kPercentText and the progress value to
                              // thermometer; the null order below keeps the table's natural order.
                              rt::RecordProcessorBind(processor, view, relation, kPercentText, nullptr, &thermometer);
                              rt::RecordProcessorSetOrder(processor, nullptr);
                              rt::ReportControllerBind(c, processor, *report, previewer);
                              previewer.MAXIMIZE = 1;
                              previewer.ALLOWUSERZOOM = 1;
                          }};
};

TEST_F(ReportControllerTest, BindSetsTheBatchTimeSliceAndClearsTheProgressVariable)
{
    AddRows(1);
    screen.then([&](HeadlessBackend& s) {
        // After binding, each batch holds one record and the slice is 100 hundredths.
        EXPECT_EQ(controller.RECORDSPERCYCLE, 1);
        EXPECT_EQ(controller.TIMESLICE, 100);
        EXPECT_EQ(processor.VIEW, &view);
        EXPECT_EQ(processor.RELATION, &relation);
        s.click("?CANCEL");
    });
    Run();
    // Views read in the table's natural order; a key order cannot be asked for.
    const rt::Key<RowRecord> by_number{"ROWS:NUMBERKEY", rt::KeyUniqueness::Duplicates, &RowRecord::number};
    EXPECT_TRUE(rt::RecordProcessorSetOrder(processor, nullptr));
    EXPECT_FALSE(rt::RecordProcessorSetOrder(processor, &by_number));
}

TEST_F(ReportControllerTest, OpeningReadsTheFirstRecordAndShowsItsShare)
{
    AddRows(3);
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(processor.RECORDSTOPROCESS, 3);
        EXPECT_EQ(processor.RECORDSPROCESSED, 1);
        EXPECT_EQ(RowBuffer.number, 1);
        // One record read out of three gives 100 × 1 / 3 = 33 per cent, shown in the variable, the
        // text and the bar.
        EXPECT_EQ(thermometer, 33);
        EXPECT_EQ(s.text("?PCTTEXT"), "33% Complete");
        EXPECT_EQ(s.control_on_screen("?THERMOMETER").state.progress, 33);
        EXPECT_TRUE(processor.taken.empty()); // nothing is taken before the first timer event
        EXPECT_TRUE(controller.report_opened());
    });
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?EXIT"); });
    // Exit in the preview still returns 1, because every record was processed.
    EXPECT_EQ(Run(), 1);
    // Each record is taken after its own read: 33, 66 and 100 per cent.
    EXPECT_THAT(processor.taken, ElementsAre(Taken{1, "33% Complete", 33}, Taken{2, "66% Complete", 66},
                                             Taken{3, "100% Complete", 100}));
    EXPECT_EQ(thermometer, 100);
}

TEST_F(ReportControllerTest, FirstTimerEventTakesEveryRecordOfAQuickTable)
{
    AddRows(3);
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?EXIT"); });
    EXPECT_EQ(Run(), 1);
    // The batch grows 1, 2, 4 within the event and meets the end.
    EXPECT_THAT(controller.taken_per_timer_event, ElementsAre(3));
    EXPECT_EQ(screen.now(), 100); // one tenth of a second after opening
    EXPECT_FALSE(view.is_open()); // the processor ended with the controller
}

// Records that cost time: the batch doubles, repeats within the event or
// halves as the elapsed time e (hundredths) compares with the 100-hundredth
// slice.
struct BatchCase {
    const char* name;
    std::int64_t cost_ms;      // per record
    std::int32_t start_batch;  // RECORDSPERCYCLE before the first timer event
    std::int32_t first_taken;  // records taken in the first timer event
    std::int32_t batch_after;  // RECORDSPERCYCLE after it
};

class BatchTest : public ReportControllerTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, FirstTimerEvent)
{
    const BatchCase& c = GetParam();
    AddRows(20);
    processor.cost_ms = c.cost_ms;
    processor.print_every = 100; // no pages
    screen.then([&](HeadlessBackend& s) {
        // The starting batch is set in the first scripted step, after binding has set it to 1 and
        // before the first timer event.
        controller.RECORDSPERCYCLE = c.start_batch;
        s.wait_for_timer();
    });
    Run();
    ASSERT_FALSE(controller.taken_per_timer_event.empty());
    EXPECT_EQ(controller.taken_per_timer_event.front(), c.first_taken);
    EXPECT_EQ(controller.batch_after_event.front(), c.batch_after);
}

// Each case's name field becomes the test's name, so the names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ReportControllerTest, BatchTest,
    ::testing::Values(
        // e 30 after one record: doubles (150 < 400), repeats (60 < 100); e 60 after two: doubles, stops.
        BatchCase{"ThirtyHundredthsARecordGrowsTwice", 300, 1, 2, 4},
        // e 90: no doubling (450 >= 400), no repeat, no halving (180 <= 300).
        BatchCase{"NinetyHundredthsARecordKeepsOne", 900, 1, 1, 1},
        // Four records of 80: e 320, 640 > 300: halves.
        BatchCase{"SlowBatchHalves", 800, 4, 4, 2},
        // A single slow record never halves below one.
        BatchCase{"BatchOfOneStaysOne", 2000, 1, 1, 1}),
    [](const ::testing::TestParamInfo<BatchCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(ReportControllerTest, PrintInThePreviewSendsExactlyThePreviewedPages)
{
    AddRows(3);
    WhenPreviewOpens([&](HeadlessBackend& s) {
        EXPECT_TRUE(s.screen()->state.maximized);
        EXPECT_EQ(s.text("?ZOOM"), "100 %");
        // Three rows at two bands a page make two pages, and nothing is printed until Print is
        // clicked.
        EXPECT_EQ(s.text("?PAGECOUNT"), "of 2");
        EXPECT_TRUE(log->jobs.empty());
        s.click("?PRINT");
    });
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(log->jobs.size(), 1u);
    const auto& pages = log->jobs[0];
    ASSERT_EQ(pages.size(), 2u); // two bands a page
    EXPECT_EQ(pages[0].count("?ROW"), 2u);
    // The last page holds the third row along with its own header title and footer rule.
    EXPECT_EQ(pages[1].text_of("?ROW"), "3");
    EXPECT_EQ(pages[1].text_of("?TITLE"), "Rows");
    EXPECT_EQ(pages[1].count("?RULE"), 1u);
    EXPECT_EQ(previewer.PRINTOK, 1);
}

TEST_F(ReportControllerTest, ExitInThePreviewPrintsNothingButTheRunCompleted)
{
    AddRows(2);
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?EXIT"); });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(ReportControllerTest, CancelBeforeTheEndGivesTwoWithoutPreviewOrOutput)
{
    AddRows(3);
    // Cancel is clicked in the first step, before any timer event, so no record is taken, no page
    // is made and no preview is drawn.
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(previewer.canvas_draws(), 0);
    EXPECT_TRUE(processor.taken.empty());
    EXPECT_TRUE(log->jobs.empty());
    EXPECT_EQ(report->pages().size(), 0u);
}

TEST_F(ReportControllerTest, CloseBoxBeforeTheEndGivesTwo)
{
    AddRows(3);
    // The close box ends the run with 2 as Cancel does, and RESPONSE stays 0.
    screen.then([](HeadlessBackend& s) { s.close(); });
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(controller.RESPONSE, 0);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(ReportControllerTest, EmptyTableReportsNoRecordsAndEndsWithTwo)
{
    // Fails the test if the run ever waits for input: with no rows, the run must end on its own.
    screen.set_script([](HeadlessBackend& s) {
        ADD_FAILURE() << "the run waited for input: " << s.title();
        return false;
    });
    EXPECT_EQ(Run(), 2);
    // The one error goes to the silent reporter, and the report is never opened.
    ASSERT_EQ(controller.errors.history().size(), 1u);
    EXPECT_EQ(controller.errors.history()[0].title, "No Records");
    EXPECT_EQ(controller.errors.history()[0].text, "There are no records available to process.");
    EXPECT_FALSE(controller.report_opened());
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(ReportControllerTest, RunWithoutPagesOpensNoPreviewAndPrintsNothing)
{
    AddRows(3);
    processor.print_every = 100;
    // Each wait is checked to be on a window other than the preview, because with no page there is
    // no preview.
    screen.set_script([](HeadlessBackend& s) {
        EXPECT_NE(s.title(), "Print Preview");
        return false;
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(processor.taken.size(), 3u);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(ReportControllerTest, RecordLevelThreeStopsAndLevelFiveEndsTheEvent)
{
    AddRows(5);
    // Row 2 returns LevelHandled and ends the first timer event after two records; row 4 returns
    // LevelStop in the second event, which ends the run with 2 before row 5 is taken.
    processor.level_to_return = [](std::int32_t row) { return row == 2 ? rt::LevelHandled : row == 4 ? rt::LevelStop : 0; };
    EXPECT_EQ(Run(), 2);
    EXPECT_THAT(controller.taken_per_timer_event, ElementsAre(2, 2));
    EXPECT_EQ(processor.taken.size(), 4u);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(ReportControllerTest, SkipPreviewPrintsAtTheEnd)
{
    AddRows(1);
    // Set in the first step, before any record is taken, so the pages go straight to the printer
    // at the end.
    screen.then([&](HeadlessBackend&) { controller.SKIPPREVIEW = 1; });
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(log->jobs.size(), 1u);
    EXPECT_EQ(log->jobs[0][0].text_of("?ROW"), "1");
}

TEST_F(ReportControllerTest, PagesThePrinterCannotTakeAreSavedAndTheMessageSaysWhere)
{
    reporttest::InTemporaryFolder folder;
    AddRows(3);
    processor.print_every = 2; // one page, showing row 2
    previewer.DOCUMENTNAME = "Rows 2024";
    // The recording target refuses with this error, so the pages are kept as a PDF in
    // folder.path(); DOCUMENTNAME gives both its file name and its title.
    log->fail_with = "There is no default printer.";
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(screen.messages().size(), 1u);
    EXPECT_EQ(screen.messages()[0].request.caption, "Printing");
    EXPECT_EQ(screen.messages()[0].request.text,
              "The report was not printed.\nThere is no default printer.\n\nIt was saved instead as the PDF file "
              "\"Rows 2024.pdf\" in the folder " +
                  folder.path() + ".");
    ASSERT_EQ(log->kept.size(), 1u);
    EXPECT_EQ(log->kept[0].path, folder.path() + "/Rows 2024.pdf");
    EXPECT_EQ(log->kept[0].title, "Rows 2024");
    ASSERT_EQ(log->kept[0].pages.size(), 1u);
    EXPECT_EQ(log->kept[0].pages[0].text_of("?ROW"), "2");
    // The refused job does not appear in jobs; only kept holds the pages.
    EXPECT_TRUE(log->jobs.empty());
}

// What the printer does with the pages in the tests below; while it waits,
// the user may cancel on the progress window.
enum class AtThePrinter { Printed, Refused, CancelClicked, CloseBoxClicked };

// Notes the windows open when the pages come, and when a message shows.
class PrinterThatWaits : public rt::report::PrintTarget {
public:
    PrinterThatWaits(AtThePrinter what, rt::Window& progress) : what_(what), progress_(progress) {}
    bool print(const std::vector<rt::report::Page>& /*pages*/, std::string& error) override
    {
        for (rt::Window* open : rt::OpenWindows()) titles_at_printing.push_back(open->state().title);
        if (what_ == AtThePrinter::Printed) return true;
        // Noted before any click, to show that each print starts with the cancel question
        // unanswered.
        cancel_seen_before_the_click = rt::report::PrintCancelAsked();
        // Clicks the progress window's Cancel, or its close box, while the print call is still
        // running.
        if (what_ == AtThePrinter::CancelClicked) rt::input::click(progress_, kCancel);
        if (what_ == AtThePrinter::CloseBoxClicked) rt::input::close_box(progress_);
        // The error follows PrintCancelAsked after the click, so a cancelled job reports "Printing
        // was cancelled." and a refused one reports that the printer is out of paper.
        error = rt::report::PrintCancelAsked() ? "Printing was cancelled." : "The printer is out of paper.";
        return false;
    }
    std::vector<std::string> titles_at_printing;
    bool cancel_seen_before_the_click = false;

private:
    AtThePrinter what_;
    rt::Window& progress_;
};

class PrintingAtTheEnd : public ReportControllerTest, public ::testing::WithParamInterface<AtThePrinter> {};

TEST_P(PrintingAtTheEnd, CancelOnTheProgressWindowStopsItAndNoMessageHasThatWindowBehind)
{
    const AtThePrinter what = GetParam();
    // Cancel and the close box count the same: both end printing with the cancel message.
    const bool cancelled = what == AtThePrinter::CancelClicked || what == AtThePrinter::CloseBoxClicked;
    reporttest::InTemporaryFolder folder;
    AddRows(1);
    auto printer = std::make_shared<PrinterThatWaits>(what, window);
    // Replaces the fixture's recording target as the current printer for this test.
    rt::report::SetCurrentPrintTarget(printer);
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    EXPECT_EQ(Run(), 1);
    // Only the progress window is open while printing, because the preview has already closed.
    EXPECT_THAT(printer->titles_at_printing, ElementsAre("Progress..."));
    EXPECT_FALSE(printer->cancel_seen_before_the_click);
    // PrintCancelAsked is false again once the run is over.
    EXPECT_FALSE(rt::report::PrintCancelAsked()) << "the question outlived the printing";
    if (what == AtThePrinter::Printed) {
        EXPECT_TRUE(screen.messages().empty());
        return;
    }
    ASSERT_EQ(screen.messages().size(), 1u);
    // When the message shows, no window is open, not even the progress window.
    EXPECT_THAT(screen.windows_at_message[0], ::testing::IsEmpty()) << "a window stood behind the message";
    if (cancelled) {
        EXPECT_EQ(screen.messages()[0].request.text, "The report was not printed.\nPrinting was cancelled.");
        EXPECT_TRUE(log->kept.empty()) << "the user cancelled: nothing is saved";
    } else {
        // A refused job is kept as a file; a cancelled one is not.
        EXPECT_EQ(log->kept.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(AtThePrinter, PrintingAtTheEnd,
                         ::testing::Values(AtThePrinter::Printed, AtThePrinter::Refused, AtThePrinter::CancelClicked,
                                           AtThePrinter::CloseBoxClicked),
                         [](const ::testing::TestParamInfo<AtThePrinter>& param_info) {
                             switch (param_info.param) {
                             case AtThePrinter::Printed: return "Printed";
                             case AtThePrinter::Refused: return "Refused";
                             case AtThePrinter::CancelClicked: return "CancelClicked";
                             case AtThePrinter::CloseBoxClicked: return "CloseBoxClicked";
                             }
                             return "";
                         });

TEST_F(ReportControllerTest, SecondShutdownDoesNothing)
{
    AddRows(1);
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    Run();
    EXPECT_EQ(controller.DEAD, 1);
    // After the run the controller is dead, and shutting it down again returns LevelHandled.
    EXPECT_EQ(rt::ReportControllerShutdown(controller), rt::LevelHandled);
}

TEST(PrintReportPages, OutsideTheReportShowsAMessageAndPrintsNothing)
{
    HeadlessBackend screen;
    auto log = reporttest::InstallRecordingPrintTarget();
    auto pages = reporttest::MakePages(2);
    // Page 3 of 2 is refused: a message shows and no job is sent.
    EXPECT_FALSE(rt::PrintReportPages(*pages, {3}));
    EXPECT_TRUE(log->jobs.empty());
    ASSERT_EQ(screen.messages().size(), 1u);
    // Pages go to the printer in the order asked for, so {2, 1} gives row 2 and then row 1.
    EXPECT_TRUE(rt::PrintReportPages(*pages, {2, 1}));
    ASSERT_EQ(log->jobs.size(), 1u);
    EXPECT_EQ(log->jobs[0][0].text_of("?ROW"), "2");
    EXPECT_EQ(log->jobs[0][1].text_of("?ROW"), "1");
    reporttest::RemovePrintTarget();
    // With no current target the call fails and shows a second message.
    EXPECT_FALSE(rt::PrintReportPages(*pages, {1}));
    EXPECT_EQ(screen.messages().size(), 2u);
}

} // namespace
