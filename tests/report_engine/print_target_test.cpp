// Choosing pages for a print target, the process's current target, and
// pages kept in a PDF file when the printer cannot take them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/report_engine/print_target.h"
#include "platform/report_engine/report.h"

namespace {

using namespace rt::report;

// Print target that keeps a copy of every page list it is given, whether or not the print
// succeeds; setting fail makes each call report "paper jam" and return false.
class RecordingTarget : public PrintTarget {
public:
    bool print(const std::vector<Page>& pages, std::string& error) override
    {
        // The pages are recorded before fail is checked, so a refused job still counts as an
        // attempt; the KeptPages tests rely on this to see that the printer was tried on every
        // call.
        printed.push_back(pages);
        if (fail) error = "paper jam";
        return !fail;
    }
    std::vector<std::vector<Page>> printed;
    bool fail = false;
};

// Makes count pages whose single item shows the page's 1-based number, so NumberedPages(3) gives
// pages showing "1", "2" and "3"; the tests tell which pages reached a target by items[0].text. A
// count of zero gives an empty vector.
std::vector<Page> NumberedPages(int count)
{
    std::vector<Page> pages(count);
    for (int i = 0; i < count; ++i) {
        DrawItem item;
        item.text = std::to_string(i + 1);
        pages[i].items.push_back(item);
    }
    return pages;
}

TEST(PrintPages, PrintsOnlyTheChosenRange)
{
    RecordingTarget target;
    std::vector<Page> pages = NumberedPages(3);
    std::string error;

    // Page numbers are 1-based: single(2) picks the middle page, which shows "2". Each successful
    // PrintPages call is one call to the target's print.
    ASSERT_TRUE(PrintPages(target, pages, PageRange::single(2), error));
    ASSERT_TRUE(PrintPages(target, pages, PageRange::all(pages), error));
    ASSERT_EQ(target.printed.size(), 2u);
    ASSERT_EQ(target.printed[0].size(), 1u);
    EXPECT_EQ(target.printed[0][0].items[0].text, "2");
    EXPECT_EQ(target.printed[1].size(), 3u);
}

TEST(PrintPages, RefusesRangesOutsideTheReport)
{
    RecordingTarget target;
    std::vector<Page> pages = NumberedPages(2);
    // None of these three ranges fits a two-page report; each is refused with a message built from
    // its own first and last values, and the target is never called.
    for (PageRange range : {PageRange{0, 1}, PageRange{2, 3}, PageRange{2, 1}}) {
        std::string error;
        EXPECT_FALSE(PrintPages(target, pages, range, error));
        EXPECT_EQ(error, "Pages " + std::to_string(range.first) + " to " + std::to_string(range.last) +
                             " cannot be printed: the report has 2 pages.");
    }
    EXPECT_TRUE(target.printed.empty());
}

TEST(CurrentPrintTarget, FlushPreviewSendsThePagesToTheCurrentTarget)
{
    ReportLayout layout;
    layout.body = {177, 1062, 7854, 9781};
    // The band sits at the body area's origin and holds one centred text, so the flushed page
    // carries "Tax Details" as its first item.
    Band band{"?DETAIL", BandKind::Detail, {0, 0, 7844, 4948}, {}};
    band.controls.push_back(TextControl("?STRING1", {271, 52, 7198, 198}, "Tax Details", Alignment::Center));
    layout.details.push_back(band);
    Report report(layout);
    report.open();
    report.print_band("?DETAIL");
    report.close();

    std::string error;
    // The current target is process-wide state; clearing it makes flush_preview fail with a
    // message instead of printing anywhere.
    SetCurrentPrintTarget(nullptr);
    EXPECT_FALSE(report.flush_preview(error));
    EXPECT_EQ(error, "No printer is set up for this program.");

    auto target = std::make_shared<RecordingTarget>();
    SetCurrentPrintTarget(target);
    EXPECT_EQ(CurrentPrintTarget(), target);
    // One flush gives one call to the target, so the recording target holds exactly one page list.
    EXPECT_TRUE(report.flush_preview(error));
    ASSERT_EQ(target->printed.size(), 1u);
    EXPECT_EQ(target->printed[0][0].items[0].text, "Tax Details");

    target->fail = true;
    EXPECT_FALSE(report.flush_preview(error));
    EXPECT_EQ(error, "paper jam");
    // Reset so that later tests in the process do not print into this test's target.
    SetCurrentPrintTarget(nullptr);
}

// Stands in for the PDF writer: writes the texts of the pages into the file,
// one a line, or fails without touching it.
class TextFileTarget : public PrintTarget {
public:
    TextFileTarget(std::string path, bool fail) : path_(std::move(path)), fail_(fail) {}
    bool print(const std::vector<Page>& pages, std::string& error) override
    {
        if (fail_) {
            error = "The disk is full.";
            return false;
        }
        // The file is opened only when the write is meant to succeed, so a failing writer leaves
        // no file; trunc replaces any earlier content at the path.
        std::ofstream out(path_, std::ios::trunc);
        // Writes the first item's text of each page on its own line, in the order given, so pages
        // {3, 1} give "3\n1\n".
        for (const Page& page : pages) out << page.items[0].text << "\n";
        return true;
    }

private:
    std::string path_;
    bool fail_;
};

// Reads the file back line by line, restoring each newline; a file that cannot be opened gives an
// empty string.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line)) text += line + "\n";
    return text;
}

// Each test gets its own empty folder, a current printer that always refuses, and a PDF maker that
// records the title it is asked for and makes a TextFileTarget.
class KeptPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the run's random seed and the test's name, so tests and runs do
        // not share a folder; removing it first clears anything left from an earlier run.
        folder = std::filesystem::temp_directory_path() /
                 ("kept-pages-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        printer->fail = true;
        SetCurrentPrintTarget(printer);
        // The maker reads writer_fails when it is called, so a test that sets the flag before
        // PrintOrKeep gets a failing writer. The lambda captures this, so TearDown must clear it.
        SetPdfFileTargetMaker([this](const std::string& path, const std::string& title) {
            titles.push_back(title);
            return std::make_unique<TextFileTarget>(path, writer_fails);
        });
    }
    void TearDown() override
    {
        // Both hooks are process-wide; the maker matters most, because its lambda holds this
        // fixture's address.
        SetCurrentPrintTarget(nullptr);
        SetPdfFileTargetMaker(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    std::shared_ptr<RecordingTarget> printer = std::make_shared<RecordingTarget>();
    std::vector<std::string> titles;
    bool writer_fails = false;
    std::vector<Page> pages = NumberedPages(3);
};

TEST_F(KeptPages, HoldThePagesThatWereToBePrintedUnderAFreeName)
{
    {
        // A file that already holds the second numbered name, made outside PrintOrKeep; the checks
        // below show that it is skipped and left unchanged.
        std::ofstream mine(folder / "Tax Details 2024 (2).pdf");
        mine << "someone else's\n";
    }
    // Trace: the first keep takes the plain name; the second finds "(2)" already taken by the file
    // above and takes "(3)"; the third takes "(4)".
    const std::vector<std::string> expected_names = {"Tax Details 2024.pdf", "Tax Details 2024 (3).pdf",
                                                     "Tax Details 2024 (4).pdf"};
    for (const std::string& name : expected_names) {
        // {3, 1} asks for page 3 and then page 1; the kept file holds them in that order.
        PrintOutcome outcome = PrintOrKeep(pages, {3, 1}, "Tax Details 2024", folder.string());
        EXPECT_FALSE(outcome.printed);
        EXPECT_EQ(outcome.error, "paper jam");
        EXPECT_EQ(outcome.kept_in, (folder / name).string());
        EXPECT_EQ(FileText(folder / name), "3\n1\n") << "the chosen pages, in their order";
    }
    EXPECT_EQ(FileText(folder / "Tax Details 2024 (2).pdf"), "someone else's\n");
    EXPECT_EQ(titles, std::vector<std::string>(3, "Tax Details 2024"));
    EXPECT_EQ(printer->printed.size(), 3u) << "the printer was tried each time";
}

TEST_F(KeptPages, AreNotMadeWhenPrintingWorksOrThePagesDoNotExist)
{
    // Page 4 of 3 is refused with the singular form of the message, and no file is kept for it.
    PrintOutcome bad_page = PrintOrKeep(pages, {4}, "Tax Details 2024", folder.string());
    EXPECT_FALSE(bad_page.printed);
    EXPECT_EQ(bad_page.error, "Page 4 cannot be printed: the report has 3 pages.");
    EXPECT_TRUE(bad_page.kept_in.empty());

    printer->fail = false;
    PrintOutcome printed = PrintOrKeep(pages, {2}, "Tax Details 2024", folder.string());
    EXPECT_TRUE(printed.printed);
    EXPECT_TRUE(printed.kept_in.empty());
    // No file exists after either call: pages are kept only when they exist and the printer
    // refused them.
    EXPECT_TRUE(Files().empty());
}

TEST_F(KeptPages, ThatCannotBeWrittenLeaveNoFileAndSayWhy)
{
    writer_fails = true;
    // The writer's own error comes back as keep_error, and the name the file would have taken does
    // not stay behind as an empty file.
    PrintOutcome outcome = PrintOrKeep(pages, {1}, "Pay/Slip", folder.string());
    EXPECT_TRUE(outcome.kept_in.empty());
    EXPECT_EQ(outcome.keep_error, "The disk is full.");
    EXPECT_TRUE(Files().empty()) << "the name taken for the file is given back";

    writer_fails = false;
    // In a folder that does not exist, the slash in the title becomes a dash in the file name, and
    // keep_error starts with the full path that was tried.
    outcome = PrintOrKeep(pages, {1}, "Pay/Slip", (folder / "missing").string());
    EXPECT_TRUE(outcome.kept_in.empty());
    EXPECT_EQ(outcome.keep_error.rfind("The file " + (folder / "missing" / "Pay-Slip.pdf").string() +
                                           " cannot be made: ",
                                       0),
              0u)
        << outcome.keep_error;

    // Without a maker there is no way to keep the pages, so keep_error stays empty rather than
    // reporting a failure.
    SetPdfFileTargetMaker(nullptr);
    outcome = PrintOrKeep(pages, {1}, "Pay/Slip", folder.string());
    EXPECT_FALSE(outcome.printed);
    EXPECT_TRUE(outcome.kept_in.empty());
    EXPECT_TRUE(outcome.keep_error.empty()) << "nothing can keep pages here";
}

} // namespace
