// FILTERREPORT through the headless backend: the window as it opens, the
// year set afresh, header lines kept, OK running the report, Cancel and the
// close box, the minimum size, the stored placement and Enter navigation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/runtime.h"
#include "report/filter/filter_report.h"
#include "tests/report_procedures/report_fixture.h"

namespace reportprocs {
namespace {

using rt::HeadlessBackend;

// Each test queues steps with screen.then and then calls FILTERREPORT, which runs them against the
// windows it opens.
class FilterReportTest : public ReportProcedureTest {};

TEST_F(FilterReportTest, OpensAsDesignedWithTheFocusOnOk)
{
    // This step inspects the window as first shown, then cancels so FILTERREPORT returns.
    screen.then([](HeadlessBackend& s) {
        const rt::ScreenWindow& w = *s.screen();
        EXPECT_EQ(w.state.title, "Window");
        EXPECT_EQ(w.state.width, 292);
        EXPECT_EQ(w.state.height, 90);
        EXPECT_EQ(w.state.help, "FILTERREPORT");
        EXPECT_EQ(s.focus_name(), "?OK");
        EXPECT_EQ(s.text("?OK"), "&OK");
        EXPECT_EQ(s.control_on_screen("?OK").state.tooltip, "Accept Operation");
        EXPECT_EQ(s.control_on_screen("?CANCEL").state.tooltip, "Cancel Operation");
        EXPECT_EQ(s.text("?GROUP1"), "Report Header");
        EXPECT_EQ(s.text("?G:REPORTYEAR:PROMPT"), "Tax Year :");
        EXPECT_EQ(s.text("?G:HEADER1"), "ACME Payroll Services");
        EXPECT_EQ(s.text("?G:HEADER2"), "Salary advice for March");
        // Properties are read from the runtime window, not from the screen, since the message and
        // the year's range are not shown as text.
        const rt::Window& window = *rt::ActiveWindow();
        EXPECT_EQ(rt::PropertyGet(window.required_control("?OK"), rt::Property::Msg).text(), "Accept operation");
        const int year = window.required_control("?G:REPORTYEAR");
        EXPECT_EQ(rt::PropertyGet(year, rt::Property::RangeLow).text(), "2022");
        EXPECT_EQ(rt::PropertyGet(year, rt::Property::RangeHigh).text(), "2024");
        EXPECT_EQ(quorva::ProgramErrorReporter.current_procedure(), "FILTERREPORT");
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
    // Cancel leaves ThreadResponse at 2; OK gives 1 in the tests below.
    EXPECT_EQ(quorva::ThreadResponse, 2);
}

TEST_F(FilterReportTest, EveryOpeningStartsAtTheNewestYear)
{
    // A stale 2022 is set first to show that opening resets the year to the newest, 2024.
    quorva::G_REPORTYEAR = 2022;
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?G:REPORTYEAR"), "2024");
        // From 2024 the first Down gives 2023 and the second 2022, the low end of the range.
        s.step("?G:REPORTYEAR", rt::SpinDirection::Down);
        s.step("?G:REPORTYEAR", rt::SpinDirection::Down);
        s.step("?G:REPORTYEAR", rt::SpinDirection::Down); // stops at 2022
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?G:REPORTYEAR"), "2022");
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
    // The year stepped down to stays in the global even though the window was cancelled.
    EXPECT_EQ(quorva::G_REPORTYEAR, 2022);

    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?G:REPORTYEAR"), "2024");
        // Closing by the close box leaves the year as shown, 2024, and the response at 2, as
        // Cancel does.
        s.close();
    });
    quorva::FILTERREPORT();
    EXPECT_EQ(quorva::G_REPORTYEAR, 2024);
    EXPECT_EQ(quorva::ThreadResponse, 2);
}

TEST_F(FilterReportTest, HeaderLinesTypedBeforeCancelStay)
{
    screen.then([](HeadlessBackend& s) {
        // Focus is set directly on the first header line, so the typing lands there.
        rt::input::focus(*rt::ActiveWindow(), rt::ActiveWindow()->required_control("?G:HEADER1"));
        s.type("Payroll Department");
        s.press("Tab");
        // Typing an empty string into the second line blanks it.
        s.type("");
        s.press("Tab");
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 2);
    // Header lines keep what was typed even on Cancel; trimmed() allows for padding in the
    // fixed-width global.
    EXPECT_EQ(quorva::G_HEADER1.trimmed(), "Payroll Department");
    EXPECT_TRUE(quorva::G_HEADER2.is_blank());
    // Cancel never starts the report, so the print log stays empty.
    EXPECT_TRUE(log->jobs.empty());

    screen.then([](HeadlessBackend& s) {
        // The second opening shows the header lines kept by the first.
        EXPECT_EQ(s.text("?G:HEADER1"), "Payroll Department");
        EXPECT_EQ(s.text("?G:HEADER2"), "");
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
}

TEST_F(FilterReportTest, OkRunsTheReportOfTheChosenYearThenCloses)
{
    // One Down step from 2024 chooses 2023, whose salary is checked below.
    screen.then([](HeadlessBackend& s) { s.step("?G:REPORTYEAR", rt::SpinDirection::Down); });
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    WhenPreviewOpens([](HeadlessBackend& s) {
        std::vector<std::string> titles;
        for (const rt::ScreenWindow* w : s.screens()) titles.push_back(w->state.title);
        // The filter and progress windows are still open under the preview while the report runs.
        EXPECT_THAT(titles, ::testing::ElementsAre("Window", "Progress...", "Print Preview"));
        s.click("?PRINT");
    });
    quorva::FILTERREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 1);
    EXPECT_TRUE(rt::OpenWindows().empty()) << "the filter window closes after the report";
    ASSERT_EQ(log->jobs.size(), 1u);
    // Only the first page of the single job is checked, and it must show the 2023 salary.
    EXPECT_EQ(log->jobs[0][0].text_of("?RPTMEM:SALARY"), Shown(FiguresOf(2023).salary));
}

TEST_F(FilterReportTest, OkClosesTheWindowEvenWhenTheReportIsCancelled)
{
    // OK starts the report, and the next step runs in its progress window.
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Progress...");
        s.click("?PROGRESS:CANCEL");
    });
    // Cancelling in the progress window means the preview must never open.
    ExpectNoPreview();
    quorva::FILTERREPORT();
    // The filter window still gives 1 for OK, whatever the report itself ended with.
    EXPECT_EQ(quorva::ThreadResponse, 1);
    EXPECT_TRUE(rt::OpenWindows().empty());
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(FilterReportTest, CannotBeMadeSmallerThanItsDesignSize)
{
    // A request smaller than the design size leaves the window at 292 by 90.
    screen.then([](HeadlessBackend& s) { s.resize(120, 40); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.width, 292);
        EXPECT_EQ(s.screen()->state.height, 90);
        // 100 wider and 30 taller than the design size.
        s.resize(392, 120);
    });
    screen.then([](HeadlessBackend& s) {
        // Buttons keep their distance to the bottom; entries widen with the window.
        EXPECT_EQ(s.control_on_screen("?OK").state.at.y, 70 + 30);
        EXPECT_GT(s.control_on_screen("?G:HEADER1").state.at.width, 270);
        s.close();
    });
    quorva::FILTERREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 2);
}

TEST_F(FilterReportTest, ReopensAtTheSavedPlacement)
{
    screen.then([](HeadlessBackend& s) {
        // The move goes straight to the runtime, while resize goes through the screen.
        rt::input::moved(*rt::ActiveWindow(), 120, 90);
        s.resize(330, 100);
    });
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    quorva::FILTERREPORT();

    rt::WindowPlacement saved;
    // Cancel still saves the placement under the procedure's name.
    ASSERT_TRUE(rt::IniSettingsRestoreWindow(quorva::ProgramSettings, "FILTERREPORT", saved));
    EXPECT_EQ(saved.x, 120);
    EXPECT_EQ(saved.y, 90);
    EXPECT_EQ(saved.width, 330);
    EXPECT_EQ(saved.height, 100);

    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.x, 120);
        EXPECT_EQ(s.screen()->state.y, 90);
        EXPECT_EQ(s.screen()->state.width, 330);
        EXPECT_EQ(s.screen()->state.height, 100);
        // The controls follow the restored size at once.
        EXPECT_EQ(s.control_on_screen("?CANCEL").state.at.y, 70 + 10);
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
}

TEST_F(FilterReportTest, EnterMovesFromHeaderLineToHeaderLineToTheYear)
{
    screen.then([](HeadlessBackend& s) {
        rt::input::focus(*rt::ActiveWindow(), rt::ActiveWindow()->required_control("?G:HEADER1"));
        s.press("Enter");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?G:HEADER2");
        s.press("Enter");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?G:REPORTYEAR");
        s.press("Up"); // Up and Down step the year
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?G:REPORTYEAR"), "2024");
        s.press("Down");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?G:REPORTYEAR"), "2023");
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
}

TEST_F(FilterReportTest, BlankNewestYearGivesYearZero)
{
    quorva::G_TAXYEAR = "";
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    quorva::FILTERREPORT();
    EXPECT_EQ(quorva::G_REPORTYEAR, 0);
}

// Made taller (by the user, or by a placement saved so), the window keeps
// a finished look: the frame around the tax year keeps its height above the
// header lines, the header group grows down to the buttons, which keep
// their distance to the bottom.
TEST_F(FilterReportTest, ATallerWindowKeepsTheTaxYearFrameAboveTheHeaderLines)
{
    // Only the height is set in the stored placement; the window keeps its design width.
    rt::WindowPlacement taller;
    taller.height = 200;
    ASSERT_TRUE(rt::IniSettingsSaveWindow(quorva::ProgramSettings, "FILTERREPORT", taller));
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.height, 200);
        EXPECT_EQ(s.control_on_screen("?PANEL1").state.at, (rt::Rect{93, 4, 107, 20}));
        EXPECT_EQ(s.control_on_screen("?GROUP1").state.at, (rt::Rect{5, 26, 283, 150}));
        EXPECT_EQ(s.control_on_screen("?G:HEADER1").state.at.y, 36);
        // With height 200, 110 over the design 90, OK moves from 70 to 180.
        EXPECT_EQ(s.control_on_screen("?OK").state.at.y, 180);
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
}

// A placement from a hand-edited or foreign file: the window comes back on
// the screen, no larger than it, and not minimized (the calculator waits for
// it); what is saved on closing is what was shown.
TEST_F(FilterReportTest, AWildPlacementOpensOnTheScreenAndIsSavedAsShown)
{
    // The screen's usable area is 700 by 400, smaller than the wild values below.
    screen.set_available_area(rt::Rect{0, 0, 700, 400});
    // A second window is open while the filter window shows.
    rt::Window calculator(rt::WindowDescription{.title = "Calculator", .width = 100, .height = 50}, rt::VariableTable(std::vector<rt::NamedBinding>{}));
    calculator.open();
    rt::WindowPlacement wild;
    wild.minimize = true;
    wild.x = 100000;
    wild.y = -5000;
    wild.height = 999999;
    ASSERT_TRUE(rt::IniSettingsSaveWindow(quorva::ProgramSettings, "FILTERREPORT", wild));
    screen.then([](HeadlessBackend& s) {
        const rt::WindowState& shown = s.screen()->state;
        EXPECT_FALSE(shown.minimized);
        // x is pulled back so the 292-wide window ends at the right edge, 700 - 292 = 408; y is
        // raised from -5000 to 0.
        EXPECT_EQ(shown.x, 700 - 292);
        EXPECT_EQ(shown.y, 0);
        EXPECT_EQ(shown.width, 292);
        // The height of 999999 is cut to the screen's 400.
        EXPECT_EQ(shown.height, 400);
        s.click("?CANCEL");
    });
    quorva::FILTERREPORT();
    rt::WindowPlacement saved;
    ASSERT_TRUE(rt::IniSettingsRestoreWindow(quorva::ProgramSettings, "FILTERREPORT", saved));
    // The placement saved on closing is the one shown, not the one read in.
    EXPECT_EQ(saved.minimize, false);
    EXPECT_EQ(saved.x, 700 - 292);
    EXPECT_EQ(saved.y, 0);
    EXPECT_EQ(saved.height, 400);
}

} // namespace
} // namespace reportprocs
