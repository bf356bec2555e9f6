// The print preview window: what it offers for one page and for several,
// Print, printing the page on display, Exit, the pages dialog, zoom and the
// canvas, and the placements kept in the INI file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/headless/headless.h"
#include "platform/ini/ini_settings.h"
#include "platform/report_preview/report_previewer.h"
#include "platform/runtime/runtime.h"
#include "tests/report_preview/report_test_support.h"

namespace {

using ::testing::ElementsAre;
using rt::HeadlessBackend;

// Each test queues scripted steps on the headless screen, then calls Show, which builds a page
// list and runs the previewer's Display until some step closes the window. Printing goes to a
// recording print target, so printed and saved pages land in a log instead of on a printer.
// Afterwards the test checks Display's return value, the previewer's fields (PRINTOK, CURRENTPAGE,
// ZOOM, pages_to_print), the log and the messages the screen recorded. PreviewPlacementTest adds
// an INI file so window placements can be stored and read back. ParsePageList is also checked
// directly against a table of texts.
class PreviewTest : public ::testing::Test {
protected:
    // The three flags are switched on before every test, so a test that needs one off assigns 0 to
    // it before calling Show.
    void SetUp() override
    {
        // The shared log collects finished print jobs and files saved instead of printed, and can
        // be told to fail through fail_with.
        log = reporttest::InstallRecordingPrintTarget();
        previewer.ALLOWPRINTCURRENT = 1;
        previewer.ALLOWUSERZOOM = 1;
        previewer.MAXIMIZE = 1;
    }
    // A queued step left over means the window closed or never waited as often as the test
    // expected.
    void TearDown() override
    {
        EXPECT_EQ(screen.steps_left(), 0u) << "a scripted step never ran";
        reporttest::RemovePrintTarget();
        // The page renderer is a global setting, so it is cleared here; otherwise a later test
        // expecting an empty canvas would still see the recording renderer.
        rt::SetPreviewPageRenderer(nullptr);
    }

    // The pages are kept in the fixture so they stay alive for the whole test, including checks
    // made after Display returns.
    int Show(int pages, int zoom = 100)
    {
        report_pages = reporttest::MakePages(pages);
        return previewer.Display(*report_pages, zoom, 1, 1, 1);
    }

    HeadlessBackend screen;
    std::shared_ptr<reporttest::PrintLog> log;
    std::shared_ptr<const std::vector<rt::report::Page>> report_pages;
    rt::ReportPreviewer previewer;
};

// This script fails the test if any window waits for input, so a zero-page report must return 0
// without opening anything.
TEST_F(PreviewTest, EmptyPageListOpensNothing)
{
    screen.set_script([](HeadlessBackend&) {
        ADD_FAILURE() << "a window opened";
        return false;
    });
    EXPECT_EQ(Show(0), 0);
}

TEST_F(PreviewTest, OnePageOpensMaximisedAtTheZoomWithoutNavigation)
{
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview");
        EXPECT_TRUE(s.screen()->state.maximized);
        EXPECT_EQ(s.text("?ZOOM"), "100 %");
        EXPECT_TRUE(s.visible("?ZOOM"));
        EXPECT_TRUE(s.visible("?ZOOM:PROMPT"));
        EXPECT_EQ(s.text("?PAGE"), "1");
        EXPECT_EQ(s.text("?PAGECOUNT"), "of 1");
        // With a single page, every page-navigation control is disabled, though the page spin
        // still shows 1.
        for (const char* name : {"?PAGE", "?ACROSS", "?DOWN", "?PREVPAGE", "?NEXTPAGE"})
            EXPECT_FALSE(s.enabled(name)) << name;
        EXPECT_TRUE(s.visible("?SAVEAS"));
        EXPECT_FALSE(s.enabled("?SAVEAS"));
        EXPECT_TRUE(s.visible("?PRINTPAGE"));
        // control returns 0 when no control of that name exists on the window.
        EXPECT_EQ(s.control("?SENDREPORT"), 0); // no e-mail command
        EXPECT_EQ(s.focus_name(), "?PRINT");
        s.click("?EXIT");
    });
    // Exit returns 0, leaves PRINTOK at 0 and prints nothing.
    EXPECT_EQ(Show(1), 0);
    EXPECT_EQ(previewer.PRINTOK, 0);
    EXPECT_TRUE(log->jobs.empty());
}

// Print closes the window and reports every page as chosen, but Display itself sends no job to the
// printer.
TEST_F(PreviewTest, PrintClosesWithOneAndLeavesThePrintingToTheCaller)
{
    screen.then([](HeadlessBackend& s) { s.click("?PRINT"); });
    EXPECT_EQ(Show(2), 1);
    EXPECT_EQ(previewer.PRINTOK, 1);
    EXPECT_THAT(previewer.pages_to_print(), ElementsAre(1, 2));
    EXPECT_TRUE(log->jobs.empty());
}

TEST_F(PreviewTest, CloseBoxIsExit)
{
    screen.then([](HeadlessBackend& s) { s.close(); });
    EXPECT_EQ(Show(1), 0);
}

// The second step still sees the preview open, with one job already logged, so printing the
// current page happens at once without closing the window.
TEST_F(PreviewTest, PrintCurrentPagePrintsAtOnceAndStaysOpen)
{
    screen.then([&](HeadlessBackend& s) { s.click("?PRINTPAGE"); });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview");
        ASSERT_EQ(log->jobs.size(), 1u);
        s.click("?EXIT");
    });
    EXPECT_EQ(Show(1), 0);
    ASSERT_EQ(log->jobs.size(), 1u);
    ASSERT_EQ(log->jobs[0].size(), 1u);
    // MakePages puts each page's number in ?ROW, so "1" proves the first page was printed.
    EXPECT_EQ(log->jobs[0][0].text_of("?ROW"), "1");
}

// With fail_with set, the print target refuses every job, so each Print Page saves page 2 (the one
// on display after Next) as a PDF and reports it in a message.
TEST_F(PreviewTest, PrintCurrentPageSavesThePageOnDisplayWhenThePrinterCannotTakeIt)
{
    // The saved files are expected directly under this folder's path.
    reporttest::InTemporaryFolder folder;
    log->fail_with = "The printer \"PDF\" is not accepting jobs.";
    screen.then([&](HeadlessBackend& s) { s.click("?NEXTPAGE"); });
    screen.then([&](HeadlessBackend& s) { s.click("?PRINTPAGE"); });
    screen.then([&](HeadlessBackend& s) { s.click("?PRINTPAGE"); });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview") << "the preview stays open";
        s.click("?EXIT");
    });
    EXPECT_EQ(Show(2), 0);
    ASSERT_EQ(screen.messages().size(), 2u);
    // The second save finds Report.pdf already there, so it picks "Report (2).pdf" and names that
    // file in its message.
    EXPECT_NE(screen.messages()[1].request.text.find("not accepting jobs.\n\nIt was saved instead as the PDF file "
                                                     "\"Report (2).pdf\""),
              std::string::npos)
        << screen.messages()[1].request.text;
    ASSERT_EQ(log->kept.size(), 2u);
    EXPECT_EQ(log->kept[0].path, folder.path() + "/Report.pdf");
    EXPECT_EQ(log->kept[1].path, folder.path() + "/Report (2).pdf");
    for (const reporttest::KeptFile& kept : log->kept) {
        ASSERT_EQ(kept.pages.size(), 1u);
        EXPECT_EQ(kept.pages[0].text_of("?ROW"), "2");
    }
}

TEST_F(PreviewTest, PrintCurrentPageIsAbsentWhenNotAllowed)
{
    previewer.ALLOWPRINTCURRENT = 0;
    screen.then([](HeadlessBackend& s) {
        EXPECT_FALSE(s.visible("?PRINTPAGE"));
        s.click("?EXIT");
    });
    Show(1);
}

TEST_F(PreviewTest, ZoomPromptAndListAreHiddenWhenTheUserMayNotZoom)
{
    previewer.ALLOWUSERZOOM = 0;
    screen.then([](HeadlessBackend& s) {
        EXPECT_FALSE(s.visible("?ZOOM"));
        EXPECT_FALSE(s.visible("?ZOOM:PROMPT"));
        s.click("?EXIT");
    });
    Show(1);
}

// Next moves to page 2, then the spin's Up step reaches page 3; CURRENTPAGE follows the spin, and
// Next is disabled on the last page.
TEST_F(PreviewTest, SeveralPagesCanBeBrowsedAndTheOneOnDisplayPrinted)
{
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?PAGECOUNT"), "of 3");
        EXPECT_TRUE(s.enabled("?PAGE"));
        EXPECT_FALSE(s.enabled("?PREVPAGE"));
        EXPECT_TRUE(s.enabled("?NEXTPAGE"));
        s.click("?NEXTPAGE");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?PAGE"), "2");
        EXPECT_TRUE(s.enabled("?PREVPAGE"));
        s.step("?PAGE", rt::SpinDirection::Up);
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?PAGE"), "3");
        EXPECT_EQ(previewer.CURRENTPAGE, 3);
        EXPECT_FALSE(s.enabled("?NEXTPAGE"));
        s.click("?PRINTPAGE");
    });
    screen.then([](HeadlessBackend& s) { s.click("?EXIT"); });
    EXPECT_EQ(Show(3), 0);
    ASSERT_EQ(log->jobs.size(), 1u);
    EXPECT_EQ(log->jobs[0][0].text_of("?ROW"), "3");
}

// For three pages the dialog starts with "1-3"; typing "3, 1" yields pages 1 and 3 in ascending
// order, which Print then reports.
TEST_F(PreviewTest, PagesDialogChoosesWhatPrintPrints)
{
    screen.then([](HeadlessBackend& s) { s.click("?PAGESTOPRINT"); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Pages to Print");
        EXPECT_EQ(s.text("?PAGES"), "1-3");
        s.type("3, 1");
        s.click("?OK");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview");
        s.click("?PRINT");
    });
    EXPECT_EQ(Show(3), 1);
    EXPECT_THAT(previewer.pages_to_print(), ElementsAre(1, 3));
}

// Page 4 of a three-page report is refused with a message captioned "Pages to Print", the dialog
// stays open with focus on the field, and Cancel keeps the earlier choice of all pages.
TEST_F(PreviewTest, PagesDialogRefusesPagesOutsideTheReportAndCancelKeepsTheChoice)
{
    screen.then([](HeadlessBackend& s) { s.click("?PAGESTOPRINT"); });
    screen.then([](HeadlessBackend& s) {
        s.type("4");
        s.click("?OK");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Pages to Print"); // still asking
        EXPECT_EQ(s.focus_name(), "?PAGES");
        s.click("?CANCEL");
    });
    screen.then([](HeadlessBackend& s) { s.click("?PRINT"); });
    EXPECT_EQ(Show(3), 1);
    ASSERT_EQ(screen.messages().size(), 1u);
    EXPECT_EQ(screen.messages()[0].request.caption, "Pages to Print");
    EXPECT_THAT(previewer.pages_to_print(), ElementsAre(1, 2, 3));
}

// Enter in the field accepts the list just as OK does.
TEST_F(PreviewTest, EnterInThePagesFieldPressesOk)
{
    screen.then([](HeadlessBackend& s) { s.click("?PAGESTOPRINT"); });
    screen.then([](HeadlessBackend& s) {
        s.type("2-3");
        s.press("Enter");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview");
        s.click("?PRINT");
    });
    EXPECT_EQ(Show(3), 1);
    EXPECT_THAT(previewer.pages_to_print(), ElementsAre(2, 3));
}

// The hint's examples are lists the dialog takes for that report, also for
// the one-page report this program prints; so are those of the message
// that refuses a list.
class PagesDialogExamples : public PreviewTest, public ::testing::WithParamInterface<int> {};

// Returns the examples that follow before, split on " or ", with one trailing period dropped. For
// "For example: 1 or 1-2." this gives "1" and "1-2". If before is not found, the result is empty.
std::vector<std::string> Examples(std::string text, std::string_view before)
{
    std::vector<std::string> examples;
    const std::size_t at = text.find(before);
    if (at == std::string::npos) return examples;
    text = text.substr(at + before.size());
    if (!text.empty() && text.back() == '.') text.pop_back();
    // Each pass takes the text up to the next " or ", or the rest of the text when there is none.
    for (std::size_t start = 0;;) {
        const std::size_t or_at = text.find(" or ", start);
        examples.push_back(text.substr(start, or_at == std::string::npos ? std::string::npos : or_at - start));
        if (or_at == std::string::npos) break;
        // The 4 skips the length of " or ".
        start = or_at + 4;
    }
    return examples;
}

// Typing pages + 1 always names a page beyond the report, so Enter is refused with a message. That
// message's examples are checked together with the hint's, against the same page count.
TEST_P(PagesDialogExamples, NameOnlyListsThatTheDialogTakes)
{
    const int pages = GetParam();
    std::string hint;
    screen.then([](HeadlessBackend& s) { s.click("?PAGESTOPRINT"); });
    screen.then([&](HeadlessBackend& s) {
        hint = s.text("?PAGES:HINT");
        s.type(std::to_string(pages + 1));
        s.press("Enter");
    });
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    screen.then([](HeadlessBackend& s) { s.click("?EXIT"); });
    Show(pages);
    const std::vector<std::string> in_hint = Examples(hint, "For example: ");
    ASSERT_FALSE(in_hint.empty()) << hint;
    ASSERT_EQ(screen.messages().size(), 1u);
    const std::string refusal = screen.messages()[0].request.text;
    std::vector<std::string> all = in_hint;
    for (const std::string& example : Examples(refusal, "for example ")) all.push_back(example);
    for (const std::string& example : all)
        EXPECT_TRUE(rt::ParsePageList(example, pages).has_value()) << example << " in: " << hint << " / " << refusal;
}

// A count of 1 covers the one-page report, and 12 brings in two-digit page numbers.
INSTANTIATE_TEST_SUITE_P(PageCounts, PagesDialogExamples, ::testing::Values(1, 2, 3, 12));

// With CONFIRMPAGES set, Print first opens the pages dialog. Cancel there returns to the preview,
// and OK with "2" closes it, returning 1 with page 2 alone.
TEST_F(PreviewTest, ConfirmPagesAsksBeforePrintAndCancelStaysInThePreview)
{
    previewer.CONFIRMPAGES = 1;
    screen.then([](HeadlessBackend& s) { s.click("?PRINT"); });
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Print Preview");
        s.click("?PRINT");
    });
    screen.then([](HeadlessBackend& s) {
        s.type("2");
        s.click("?OK");
    });
    EXPECT_EQ(Show(2), 1);
    EXPECT_THAT(previewer.pages_to_print(), ElementsAre(2));
}

// Without a renderer, the canvas never gets an image and is drawn zero times.
TEST_F(PreviewTest, WithoutARendererTheCanvasStaysEmpty)
{
    screen.then([](HeadlessBackend& s) { s.click("?EXIT"); });
    Show(1);
    EXPECT_EQ(previewer.canvas_image(), nullptr);
    EXPECT_EQ(previewer.canvas_draws(), 0);
}

TEST_F(PreviewTest, CanvasShowsThePagesAtTheChosenZoom)
{
    // The recording renderer appends each zoom percentage it is asked to render at.
    auto zooms = std::make_shared<std::vector<int>>();
    rt::SetPreviewPageRenderer(reporttest::RecordingRenderer(zooms));
    screen.then([&](HeadlessBackend& s) {
        ASSERT_NE(previewer.canvas_image(), nullptr);
        // A4 at 100 %: 826 x 1169 in the recording renderer, with a gap of 8 around.
        EXPECT_EQ(previewer.canvas_image()->width, 826 + 16);
        EXPECT_EQ(previewer.canvas_image()->height, 1169 + 16);
        EXPECT_THAT(*zooms, ElementsAre(100));
        // Choosing a percentage renders again at that value and stores it in ZOOM.
        s.choose("?ZOOM", "200 %");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(zooms->back(), 200);
        EXPECT_EQ(previewer.ZOOM, 200);
        s.choose("?ZOOM", "Page Width");
    });
    screen.then([&](HeadlessBackend& s) {
        // Page Width is stored as its own constant in ZOOM, while the renderer receives a
        // percentage computed from the canvas width.
        EXPECT_EQ(previewer.ZOOM, rt::ZoomPageWidth);
        // The canvas of the 480-unit window is about 476 x 1.75 = 833 pixels wide.
        EXPECT_GT(zooms->back(), 80);
        EXPECT_LT(zooms->back(), 110);
        // Across is raised before choosing Tile Pages, so two pages are laid out side by side.
        s.step("?ACROSS", rt::SpinDirection::Up);
        s.choose("?ZOOM", "Tile Pages");
    });
    screen.then([&](HeadlessBackend& s) {
        const rt::Image* canvas = previewer.canvas_image();
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(canvas->width, canvas->height); // two pages side by side
        // The last two renders used the same zoom, as expected when both tiled pages share one
        // size.
        EXPECT_EQ(zooms->back(), zooms->at(zooms->size() - 2));
        s.click("?EXIT");
    });
    Show(3);
}

// Opening maximised resizes the window once it is shown. At a fixed
// percentage the page on display keeps its size, so it is rendered once and
// the picture stays; a zoom that fits the page follows the new canvas.
TEST_F(PreviewTest, ResizeRendersThePageAgainOnlyForAZoomThatFitsTheCanvas)
{
    // renders_again says whether a resize must render the page a second time at this zoom.
    struct Case {
        int zoom;
        bool renders_again;
    };
    // Each case installs a fresh renderer and runs a new Display, queuing its own two steps on the
    // same screen.
    for (const Case c : {Case{100, false}, Case{200, false}, Case{rt::ZoomPageWidth, true}, Case{rt::ZoomTilePages, true}}) {
        auto zooms = std::make_shared<std::vector<int>>();
        rt::SetPreviewPageRenderer(reporttest::RecordingRenderer(zooms));
        const rt::Image* first = nullptr;
        screen.then([&](HeadlessBackend& s) {
            first = previewer.canvas_image();
            // The resize happens after the first render, so the counts below show whether it
            // caused another.
            s.resize(700, 500);
        });
        screen.then([&](HeadlessBackend& s) {
            // A fitting zoom renders again at a larger percentage; a fixed one keeps the very same
            // image object.
            EXPECT_EQ(zooms->size(), c.renders_again ? 2u : 1u) << "zoom " << c.zoom;
            EXPECT_EQ(previewer.canvas_draws(), c.renders_again ? 2 : 1) << "zoom " << c.zoom;
            if (c.renders_again) {
                EXPECT_GT(zooms->back(), zooms->front()) << "zoom " << c.zoom;
            } else {
                EXPECT_EQ(previewer.canvas_image(), first) << "zoom " << c.zoom;
            }
            s.click("?EXIT");
        });
        Show(1, c.zoom);
    }
}

// Each test gets its own INI file in a folder named after the process id, and that folder is
// removed afterwards.
class PreviewPlacementTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("preview_placement_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(settings.open(0, 0, (folder / "Test.INI").string()));
        // This links the previewer to the settings, so its windows read and write their placements
        // there.
        rt::ReportPreviewerUseSettings(previewer, settings);
    }
    void TearDown() override
    {
        settings.close();
        std::filesystem::remove_all(folder);
        PreviewTest::TearDown();
    }
    std::filesystem::path folder;
    rt::IniSettings settings;
};

// The stored position and size are applied before maximising. After the step un-maximises, moves
// and resizes the window, closing saves the last normal geometry with maximize false.
TEST_F(PreviewPlacementTest, StoredPlacementIsRestoredThenMaximisedAndSavedOnClosing)
{
    rt::WindowPlacement stored;
    stored.x = 40;
    stored.y = 30;
    stored.width = 500;
    stored.height = 320;
    ASSERT_TRUE(settings.save_window("_PreviewWindow_", stored));
    screen.then([](HeadlessBackend& s) {
        const rt::WindowState& state = s.screen()->state;
        EXPECT_EQ(state.x, 40);
        EXPECT_EQ(state.y, 30);
        EXPECT_EQ(state.width, 500);
        EXPECT_TRUE(state.maximized);
        rt::input::maximized(*rt::ActiveWindow(), false);
        rt::input::moved(*rt::ActiveWindow(), 12, 14);
        s.resize(520, 330);
    });
    screen.then([](HeadlessBackend& s) { s.click("?EXIT"); });
    Show(1);
    rt::WindowPlacement saved;
    ASSERT_TRUE(settings.restore_window("_PreviewWindow_", saved));
    EXPECT_EQ(saved.x, 12);
    EXPECT_EQ(saved.y, 14);
    EXPECT_EQ(saved.width, 520);
    EXPECT_EQ(saved.height, 330);
    EXPECT_EQ(saved.maximize, false);
}

// The pages dialog restores and saves its placement under a key of its own, separate from the
// preview window's.
TEST_F(PreviewPlacementTest, PagesDialogKeepsItsOwnPlacement)
{
    rt::WindowPlacement stored;
    stored.x = 70;
    stored.y = 80;
    ASSERT_TRUE(settings.save_window("_PreviewAskPagesWindow_", stored));
    screen.then([](HeadlessBackend& s) { s.click("?PAGESTOPRINT"); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.x, 70);
        rt::input::moved(*rt::ActiveWindow(), 75, 85);
        s.click("?CANCEL");
    });
    screen.then([](HeadlessBackend& s) { s.click("?EXIT"); });
    Show(2);
    rt::WindowPlacement saved;
    ASSERT_TRUE(settings.restore_window("_PreviewAskPagesWindow_", saved));
    EXPECT_EQ(saved.x, 75);
    EXPECT_EQ(saved.y, 85);
}

// An empty pages means the text must be refused for that page count.
struct PageListCase {
    const char* text;
    int page_count;
    std::optional<std::vector<int>> pages;
};

// Spaces are allowed around numbers and dashes, and overlapping ranges are merged and sorted.
// Empty text, zero, pages beyond the count, reversed ranges, trailing commas, letters, decimals,
// negatives and a number too large for an int are all refused.
TEST(ParsePageList, Cases)
{
    const PageListCase cases[] = {
        {"1", 1, std::vector<int>{1}},
        {"1-2", 2, std::vector<int>{1, 2}},
        {" 3 , 1 ", 3, std::vector<int>{1, 3}},
        {"2-3,1-2", 3, std::vector<int>{1, 2, 3}},
        {"1 - 3", 3, std::vector<int>{1, 2, 3}},
        {"", 3, std::nullopt},
        {"0", 3, std::nullopt},
        {"4", 3, std::nullopt},
        {"3-2", 3, std::nullopt},
        {"1,", 3, std::nullopt},
        {"a", 3, std::nullopt},
        {"1.5", 3, std::nullopt},
        {"-1", 3, std::nullopt},
        {"99999999999", 3, std::nullopt},
    };
    for (const PageListCase& c : cases) EXPECT_EQ(rt::ParsePageList(c.text, c.page_count), c.pages) << c.text;
}

} // namespace
