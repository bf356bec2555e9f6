// PRINTREPORT through the headless backend: the page of the chosen tax year,
// the progress window, the preview's commands, Cancel, an empty table, and
// the progress window's placement.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/runtime.h"
#include "report/print/print_report.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"
#include "tests/report_procedures/report_fixture.h"

namespace reportprocs {
namespace {

using rt::HeadlessBackend;

// Each test sets globals and queues steps, calls PRINTREPORT, then checks ThreadResponse and the
// print log.
class PrintReportTest : public ReportProcedureTest {};

// Run once for each year given to INSTANTIATE_TEST_SUITE_P below.
class PrintReportYearTest : public PrintReportTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintReportYearTest, PrintsOnePageWithTheChosenYearOnly)
{
    const auto year = static_cast<std::int16_t>(GetParam());
    quorva::G_REPORTYEAR = year;
    // Print sends every page to the recording target and ends the preview.
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    quorva::PRINTREPORT();

    EXPECT_EQ(quorva::ThreadResponse, 1);
    ASSERT_EQ(log->jobs.size(), 1u);
    // The chosen year's record fills exactly one page in one job.
    ASSERT_EQ(log->jobs[0].size(), 1u);
    const reporttest::PrintedPage& page = log->jobs[0][0];
    const YearFigures& f = FiguresOf(year);

    EXPECT_EQ(page.count("?STRING1"), 1u) << "exactly one detail band";
    EXPECT_EQ(page.text_of("?STRING1"), "Tax Details");
    EXPECT_EQ(page.text_of("?G:HEADER1"), "ACME Payroll Services");
    EXPECT_EQ(page.text_of("?G:HEADER2"), "Salary advice for March");
    EXPECT_EQ(page.count("?LINE1"), 1u) << "the footer rule";
    // The band lies at the top of the body area.
    EXPECT_EQ(page.named("?BOX1").at(0).y, 1062 + 21);
    EXPECT_EQ(page.named("?LINE1").at(0).y, 10906 + 42);

    EXPECT_EQ(page.text_of("?RPTMEM:AGE"), "Under 65");
    EXPECT_EQ(page.text_of("?RPTMEM:PERIOD"), "1 Month");
    // Each listed field must show its figure through Shown, so adding a field means adding one row
    // here.
    const struct {
        const char* field;
        long long cents;
    } amounts[] = {
        {"?RPTMEM:SALARY", f.salary},         {"?RPTMEM:COMMISSION", f.commission},
        {"?RPTMEM:OVERTIME", f.overtime},     {"?RPTMEM:FRINGEBENEFITS", f.fringe},
        {"?RPTMEM:BONUS", f.bonus},           {"?RPTMEM:TRAVEL", f.travel},
        {"?RPTMEM:VEHICLE", f.vehicle},       {"?RPTMEM:PENSION", f.pension},
        {"?RPTMEM:RETIREMENT", f.retirement}, {"?RPTMEM:MEDICAL", f.medical},
        {"?RPTMEM:MEDICAL:2", f.medical},     {"?RPTMEM:TAXABLEINCOME", f.taxable},
        {"?RPTMEM:DEDUCTIONS", f.deductions}, {"?RPTMEM:PAYE", f.paye},
        {"?RPTMEM:UIF", f.uif},               {"?RPTMEM:TAXCREDIT", f.credit},
        {"?RPTMEM:NETINCOME", f.net},
    };
    for (const auto& amount : amounts) EXPECT_EQ(page.text_of(amount.field), Shown(amount.cents)) << amount.field;
    // Deductions come out with a leading minus sign.
    EXPECT_EQ(page.text_of("?RPTMEM:DEDUCTIONS").front(), '-');
}

// 2024, 2023 and 2022, newest first.
INSTANTIATE_TEST_SUITE_P(Years, PrintReportYearTest, ::testing::Values(2024, 2023, 2022));

TEST_F(PrintReportTest, TheYearsRecordIsFoundWhereverItStands)
{
    // The records are stored out of year order, so 2024 is neither first nor last.
    Fill({2022, 2024, 2023});
    quorva::G_REPORTYEAR = 2024;
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    quorva::PRINTREPORT();
    ASSERT_EQ(log->jobs.size(), 1u);
    EXPECT_EQ(log->jobs[0][0].text_of("?RPTMEM:SALARY"), Shown(FiguresOf(2024).salary));
}

TEST_F(PrintReportTest, NoRecordOfTheYearGivesNoPageNoPreviewAndNoOutput)
{
    // The table holds records, but none for 2022, so nothing is printed and the preview never
    // opens.
    Fill({2024, 2023});
    quorva::G_REPORTYEAR = 2022;
    ExpectNoPreview();
    quorva::PRINTREPORT();
    // A search that finds no record still gives 1, unlike an empty table or Cancel, which give 2.
    EXPECT_EQ(quorva::ThreadResponse, 1);
    EXPECT_FALSE(preview_opened());
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PrintReportTest, BlankHeaderLinesPrintAsBlankLines)
{
    // Blank header globals still produce both header items, each with empty text.
    quorva::G_HEADER1 = "";
    quorva::G_HEADER2 = "";
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    quorva::PRINTREPORT();
    ASSERT_EQ(log->jobs.size(), 1u);
    EXPECT_EQ(log->jobs[0][0].text_of("?G:HEADER1"), "");
    EXPECT_EQ(log->jobs[0][0].text_of("?G:HEADER2"), "");
}

TEST_F(PrintReportTest, ProgressWindowShowsTheShareOfRecordsRead)
{
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Progress...");
        EXPECT_EQ(s.screen()->state.width, 232);
        EXPECT_EQ(s.screen()->state.height, 64);
        EXPECT_EQ(s.text("?PROGRESS:USERSTRING"), "");
        // At this first step one third of the records has been read.
        EXPECT_EQ(s.text("?PROGRESS:PCTTEXT"), "33% Complete");
        EXPECT_EQ(s.control_on_screen("?PROGRESS:THERMOMETER").state.progress, 33);
        EXPECT_EQ(s.focus_name(), "?PROGRESS:CANCEL");
        EXPECT_EQ(rt::ActiveWindow()->state().timer, 10);
        EXPECT_EQ(quorva::ProgramErrorReporter.current_procedure(), "PRINTREPORT");
        // OPENED is 2 while the report runs, and the test's message below accounts for both opens.
        EXPECT_EQ(quorva::RptMemFileRef->OPENED, 2);
        EXPECT_EQ(quorva::RPTMEM.instance().quick_scan(), true);
        // The response stays at 0 until the report ends.
        EXPECT_EQ(quorva::ThreadResponse, 0);
    });
    WhenPreviewOpens([](HeadlessBackend& s) {
        const rt::ScreenWindow* progress = s.screens().at(0);
        EXPECT_EQ(progress->state.title, "Progress...");
        auto shown = [progress](std::string_view name) {
            // Control numbers start at 1 while the screen's control list starts at 0, hence the -
            // 1.
            return progress->controls.at(static_cast<std::size_t>(progress->window->required_control(name) - 1)).state;
        };
        EXPECT_EQ(shown("?PROGRESS:PCTTEXT").text, "100% Complete");
        EXPECT_EQ(shown("?PROGRESS:THERMOMETER").progress, 100);
        // The progress window's timer is 0 once reading is finished.
        EXPECT_EQ(progress->state.timer, 0);
        s.click("?EXIT");
    });
    quorva::PRINTREPORT();
    EXPECT_TRUE(preview_opened());
    EXPECT_EQ(quorva::RptMemFileRef->OPENED, 1) << "the report's open is undone; the calculator's stays";
    EXPECT_EQ(quorva::PrintReportViewUsed, 1);
    // PRINTREPORT closes its view before returning.
    EXPECT_FALSE(quorva::RptMemView.is_open());
}

TEST_F(PrintReportTest, PreviewOpensMaximisedAtFullSizeAndExitPrintsNothing)
{
    WhenPreviewOpens([](HeadlessBackend& s) {
        EXPECT_TRUE(s.screen()->state.maximized);
        // The preview opens at 100 % zoom on page 1.
        EXPECT_EQ(s.text("?ZOOM"), "100 %");
        EXPECT_TRUE(s.visible("?ZOOM"));
        EXPECT_EQ(s.text("?PAGE"), "1");
        // With only one page, page choice, across, down, next page and Save As are all disabled.
        EXPECT_FALSE(s.enabled("?PAGE"));
        EXPECT_FALSE(s.enabled("?ACROSS"));
        EXPECT_FALSE(s.enabled("?DOWN"));
        EXPECT_FALSE(s.enabled("?NEXTPAGE"));
        EXPECT_FALSE(s.enabled("?SAVEAS"));
        EXPECT_TRUE(s.visible("?PRINTPAGE"));
        EXPECT_EQ(s.control("?SENDREPORT"), 0);
        // Exit leaves the preview without printing.
        s.click("?EXIT");
    });
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 1);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PrintReportTest, PrintCurrentPageStaysOpenAndALaterPrintPrintsAgain)
{
    WhenPreviewOpens([this](HeadlessBackend& s) {
        // Print Page prints and leaves the preview open, so the nested step runs in the same
        // window.
        s.click("?PRINTPAGE");
        s.then([this](HeadlessBackend& again) {
            EXPECT_EQ(again.title(), "Print Preview");
            EXPECT_EQ(log->jobs.size(), 1u);
            // A later Print sends a second job, which also ends the preview.
            again.click("?PRINT");
        });
    });
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 1);
    ASSERT_EQ(log->jobs.size(), 2u);
    EXPECT_EQ(log->jobs[0].size(), 1u);
    EXPECT_EQ(log->jobs[1].size(), 1u);
    // Both jobs print the same single page.
    EXPECT_EQ(log->jobs[0][0].text_of("?RPTMEM:SALARY"), log->jobs[1][0].text_of("?RPTMEM:SALARY"));
}

TEST_F(PrintReportTest, CancelBeforeTheEndGivesTwoAndPrintsNothing)
{
    // Cancelling in the progress window gives 2 and no preview.
    screen.then([](HeadlessBackend& s) { s.click("?PROGRESS:CANCEL"); });
    ExpectNoPreview();
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 2);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PrintReportTest, ClosingTheProgressWindowGivesTwo)
{
    // The close box counts as Cancel.
    screen.then([](HeadlessBackend& s) { s.close(); });
    ExpectNoPreview();
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 2);
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PrintReportTest, ArrowKeysOnCancelAreTakenByTheNavigator)
{
    screen.then([](HeadlessBackend& s) {
        // The cancel button's alert property holds the Down key, so the arrow presses below do not
        // act on the button.
        EXPECT_EQ(rt::PropertyGet(rt::ActiveWindow()->required_control("?PROGRESS:CANCEL"), rt::Property::Alrt, 253).number(), rt::DownKey);
        s.press("Down");
        // Neither press cancels the report: the preview still opens and the response is 1.
        s.press("Right");
    });
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?EXIT"); });
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 1);
}

TEST_F(PrintReportTest, EmptyTableReportsNoRecords)
{
    // An empty table stops the report before the progress window, with one message in the error
    // history.
    Fill({});
    ExpectNoPreview();
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 2);
    ASSERT_EQ(quorva::ProgramErrorReporter.history().size(), 1u);
    EXPECT_EQ(quorva::ProgramErrorReporter.history()[0].title, "No Records");
    EXPECT_EQ(quorva::ProgramErrorReporter.history()[0].text, "There are no records available to process.");
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PrintReportTest, ProgressWindowTakesItsStoredPlacementAndSavesItOnClosing)
{
    rt::WindowPlacement stored;
    // Only the position is stored; the progress window keeps its design size of 232 by 64.
    stored.x = 33;
    stored.y = 44;
    ASSERT_TRUE(rt::IniSettingsSaveWindow(quorva::ProgramSettings, "PRINTREPORT", stored));
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.x, 33);
        EXPECT_EQ(s.screen()->state.y, 44);
        // The move is made in the runtime, and closing must save this new position.
        rt::input::moved(*rt::ActiveWindow(), 50, 60);
    });
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?EXIT"); });
    quorva::PRINTREPORT();
    rt::WindowPlacement saved;
    ASSERT_TRUE(rt::IniSettingsRestoreWindow(quorva::ProgramSettings, "PRINTREPORT", saved));
    EXPECT_EQ(saved.x, 50);
    EXPECT_EQ(saved.y, 60);
    // The saved size is the design size shown.
    EXPECT_EQ(saved.width, 232);
    EXPECT_EQ(saved.height, 64);
    // The preview's placement went to its own section.
    rt::WindowPlacement preview;
    // The preview's placement is checked only for existence, under its own section name.
    EXPECT_TRUE(rt::IniSettingsRestoreWindow(quorva::ProgramSettings, "_PreviewWindow_", preview));
}

// A preview stored minimized (a hand-edited or foreign file) opens where the
// user sees it: the report waits for it.
TEST_F(PrintReportTest, PreviewStoredMinimizedOpensInSight)
{
    rt::WindowPlacement minimized;
    minimized.minimize = true;
    // A minimized placement is stored under the preview's section before the report runs.
    ASSERT_TRUE(rt::IniSettingsSaveWindow(quorva::ProgramSettings, "_PreviewWindow_", minimized));
    WhenPreviewOpens([](HeadlessBackend& s) {
        EXPECT_FALSE(s.screen()->state.minimized);
        // The preview opens maximized, as in the default case, instead of minimized.
        EXPECT_TRUE(s.screen()->state.maximized);
        s.click("?EXIT");
    });
    quorva::PRINTREPORT();
    rt::WindowPlacement saved;
    ASSERT_TRUE(rt::IniSettingsRestoreWindow(quorva::ProgramSettings, "_PreviewWindow_", saved));
    // Closing saves the shown state, so the minimized flag is not saved again.
    EXPECT_EQ(saved.minimize, false);
}

} // namespace
} // namespace reportprocs
