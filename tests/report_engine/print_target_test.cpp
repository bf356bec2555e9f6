// Choosing pages for a print target and the process's current target.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/report_engine/print_target.h"
#include "platform/report_engine/report.h"

namespace {

using namespace rt::report;

class RecordingTarget : public PrintTarget {
public:
    bool print(const std::vector<Page>& pages, std::string& error) override
    {
        printed.push_back(pages);
        if (fail) error = "paper jam";
        return !fail;
    }
    std::vector<std::vector<Page>> printed;
    bool fail = false;
};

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
    Band band{"?DETAIL", BandKind::Detail, {0, 0, 7844, 4948}, {}};
    band.controls.push_back(TextControl("?STRING1", {271, 52, 7198, 198}, "Tax Details", Alignment::Center));
    layout.details.push_back(band);
    Report report(layout);
    report.open();
    report.print_band("?DETAIL");
    report.close();

    std::string error;
    SetCurrentPrintTarget(nullptr);
    EXPECT_FALSE(report.flush_preview(error));
    EXPECT_EQ(error, "No printer is set up for this program.");

    auto target = std::make_shared<RecordingTarget>();
    SetCurrentPrintTarget(target);
    EXPECT_EQ(CurrentPrintTarget(), target);
    EXPECT_TRUE(report.flush_preview(error));
    ASSERT_EQ(target->printed.size(), 1u);
    EXPECT_EQ(target->printed[0][0].items[0].text, "Tax Details");

    target->fail = true;
    EXPECT_FALSE(report.flush_preview(error));
    EXPECT_EQ(error, "paper jam");
    SetCurrentPrintTarget(nullptr);
}

} // namespace
