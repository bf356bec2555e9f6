// Placing bands on pages: page header, detail bands in the body area, page
// footer, page breaks, and sizes that follow the content.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/report_engine/field_binding.h"
#include "platform/report_engine/font_metrics.h"
#include "platform/report_engine/report.h"

namespace {

using namespace rt::report;

// A report shaped like the tax details page: body area at (177, 1062),
// 9781 high; header at (177, 302); footer at (177, 10906); one detail band
// of the given height with a counter field so each band can be told apart.
struct SampleReport {
    // The detail band's field is bound to this member's address, so a test changes what the next
    // band shows by assigning counter before print_band.
    std::int16_t counter = 0;
    ReportLayout layout;

    explicit SampleReport(int detail_height = 4948)
    {
        layout.name = "SAMPLE";
        layout.body = {177, 1062, 7854, 9781};

        Band header{"?HEADER", BandKind::PageHeader, {177, 302, 7844, 708}, {}};
        // The kAutoSize height becomes one line of the default font, which the first test checks
        // with LineHeightMil(Font{}).
        header.controls.push_back(TextControl("?TITLE", {125, 156, 7562, kAutoSize}, "Title"));
        layout.page_header = header;

        // The rect's x and y are 0: detail bands are placed from the body area's top-left corner
        // plus the height of the bands already on the page.
        Band detail{"?DETAIL", BandKind::Detail, {0, 0, 7844, detail_height}, {}};
        detail.controls.push_back(TextControl("?LABEL", {573, 937, 1521, 198}, "Basic Salary "));
        detail.controls.push_back(FieldControl("?COUNTER", {1917, 937, 1390, 201}, "n-18.2",
                                               BindField(&counter), Alignment::Right));
        layout.details.push_back(detail);

        Band footer{"?FOOTER", BandKind::PageFooter, {177, 10906, 7854, 521}, {}};
        footer.controls.push_back(LineControl("?LINE1", {115, 42, 7562, 0}));
        layout.page_footer = footer;
    }
};

// Returns the item with that name at position occurrence (counting from 0), in drawing order.
// occurrence is decremented only on a name match, so for occurrence 1 the first match sees 1 and
// the second sees 0 and is returned. It throws when there are too few matches, so a missing item
// fails the test with an exception.
const DrawItem& Item(const Page& page, const std::string& name, int occurrence = 0)
{
    for (const DrawItem& item : page.items)
        if (item.name == name && occurrence-- == 0) return item;
    throw std::runtime_error("no item " + name);
}

int Count(const Page& page, const std::string& name)
{
    int n = 0;
    for (const DrawItem& item : page.items) n += item.name == name;
    return n;
}

TEST(ReportEngine, PlacesHeaderDetailAndFooterOnThePage)
{
    SampleReport sample;
    Report report(sample.layout);
    report.open();
    sample.counter = 7;
    ASSERT_TRUE(ReportPrintBand(report, "?DETAIL"));
    report.close();

    ASSERT_EQ(report.pages().size(), 1u);
    const Page& page = report.pages()[0];
    EXPECT_EQ(page.width, kA4WidthMil);
    EXPECT_EQ(page.height, kA4HeightMil);
    // Each control lands at its band's page position plus its own offset: the header at (177,
    // 302), the body at (177, 1062) and the footer at (177, 10906).
    EXPECT_EQ(Item(page, "?TITLE").rect, (Rect{177 + 125, 302 + 156, 7562, LineHeightMil(Font{})}));
    EXPECT_EQ(Item(page, "?LABEL").rect, (Rect{177 + 573, 1062 + 937, 1521, 198}));
    EXPECT_EQ(Item(page, "?COUNTER").rect, (Rect{177 + 1917, 1062 + 937, 1390, 201}));
    EXPECT_EQ(Item(page, "?COUNTER").text, "7.00");
    EXPECT_EQ(Item(page, "?COUNTER").alignment, Alignment::Right);
    const DrawItem& footer_line = Item(page, "?LINE1");
    EXPECT_EQ(footer_line.kind, DrawKind::Line);
    EXPECT_EQ(footer_line.rect, (Rect{177 + 115, 10906 + 42, 7562, 0}));

    // Drawing order: page header, then the band, then the page footer.
    ASSERT_EQ(page.items.size(), 4u);
    // The four items are one header text, two detail controls and the footer line.
    EXPECT_EQ(page.items.front().name, "?TITLE");
    EXPECT_EQ(page.items.back().name, "?LINE1");
}

TEST(ReportEngine, NoBandPrintedGivesNoPage)
{
    SampleReport sample;
    Report report(sample.layout);
    report.open();
    report.close();
    // Opening and closing alone make no page; a page starts only with the first band.
    EXPECT_TRUE(report.pages().empty());
}

TEST(ReportEngine, BandsStackInTheBodyAreaAndBreakToANewPageWhenFull)
{
    // 4000-high bands: two fit into 9781, the third starts page 2.
    SampleReport sample(4000);
    Report report(sample.layout);
    report.open();
    // Trace: bands 1 and 2 use 8000 of the 9781; band 3 would reach 12000, so the first page
    // completes and band 3 opens page 2.
    for (std::int16_t i = 1; i <= 3; ++i) {
        sample.counter = i;
        ASSERT_TRUE(report.print_band("?DETAIL"));
    }
    // A page is completed only when a band does not fit, so the second page stays open until
    // close.
    EXPECT_EQ(report.pages().size(), 1u) << "the first page is complete, the second is still open";
    report.close();

    ASSERT_EQ(report.pages().size(), 2u);
    const Page& first = report.pages()[0];
    EXPECT_EQ(Count(first, "?COUNTER"), 2);
    EXPECT_EQ(Item(first, "?COUNTER", 0).rect.y, 1062 + 937);
    // The second band's top is the body top plus the first band's height of 4000.
    EXPECT_EQ(Item(first, "?COUNTER", 1).rect.y, 1062 + 4000 + 937);
    EXPECT_EQ(Item(first, "?COUNTER", 1).text, "2.00");

    const Page& second = report.pages()[1];
    EXPECT_EQ(Count(second, "?TITLE"), 1) << "a new page has its header";
    EXPECT_EQ(Count(second, "?LINE1"), 1) << "and its footer";
    EXPECT_EQ(Item(second, "?COUNTER").rect.y, 1062 + 937) << "at the top of the body area";
    EXPECT_EQ(Item(second, "?COUNTER").text, "3.00");
}

TEST(ReportEngine, ABandThatFitsExactlyStaysOnThePage)
{
    SampleReport sample(9781 / 3); // three bands use 9780 of 9781
    Report report(sample.layout);
    report.open();
    for (int i = 0; i < 3; ++i) report.print_band("?DETAIL");
    report.close();
    // A band whose bottom reaches no further than the body area's bottom causes no break, so all
    // three bands share one page.
    EXPECT_EQ(report.pages().size(), 1u);
}

TEST(ReportEngine, ABandTallerThanTheBodyAreaGetsAPageOfItsOwn)
{
    // 12000 is more than the 9781 body height; each band is placed whole on a page of its own
    // rather than split, which gives two pages of one band each.
    SampleReport sample(12000);
    Report report(sample.layout);
    report.open();
    report.print_band("?DETAIL");
    report.print_band("?DETAIL");
    report.close();
    ASSERT_EQ(report.pages().size(), 2u);
    EXPECT_EQ(Count(report.pages()[0], "?COUNTER"), 1);
    EXPECT_EQ(Count(report.pages()[1], "?COUNTER"), 1);
}

TEST(ReportEngine, FieldsReadTheirVariablesWhenTheBandPrints)
{
    SampleReport sample;
    // The footer shows the counter too: it prints when the page completes.
    ReportControl in_footer = sample.layout.details[0].controls[1];
    // The same field with the same binding, under another name so that Item can tell the two
    // copies apart.
    in_footer.name = "?FOOTCOUNTER";
    sample.layout.page_footer->controls.push_back(in_footer);
    Report report(sample.layout);

    report.open();
    sample.counter = -12;
    // The detail field reads counter now (-12); the footer reads it only at close, after counter
    // has become 99.
    report.print_band("?DETAIL");
    sample.counter = 99;
    report.close();

    const Page& page = report.pages()[0];
    EXPECT_EQ(Item(page, "?COUNTER").text, "-12.00");
    EXPECT_EQ(Item(page, "?FOOTCOUNTER").text, "99.00");
}

TEST(ReportEngine, RefusesBandsWhenClosedOrUnknown)
{
    SampleReport sample;
    Report report(sample.layout);
    // print_band returns false rather than throwing in each of these cases, and none of them makes
    // a page.
    EXPECT_FALSE(report.print_band("?DETAIL")) << "not open yet";
    report.open();
    EXPECT_FALSE(report.print_band("?NOSUCHBAND"));
    // A page header cannot be printed by name; headers come only with a new page.
    EXPECT_FALSE(report.print_band("?HEADER")) << "page headers print by themselves";
    report.close();
    EXPECT_FALSE(report.print_band("?DETAIL")) << "closed";
    EXPECT_TRUE(report.pages().empty());
}

TEST(ReportEngine, OpeningAgainDropsThePagesOfTheEarlierRun)
{
    SampleReport sample;
    Report report(sample.layout);
    report.open();
    report.print_band("?DETAIL");
    report.close();
    ASSERT_EQ(report.pages().size(), 1u);
    // open starts a fresh run: the earlier run's pages are gone before any band is printed.
    report.open();
    EXPECT_TRUE(report.pages().empty());
    report.print_band("?DETAIL");
    // end_page completes the page even though the next band would fit, so the two bands land on
    // separate pages.
    report.end_page();
    report.print_band("?DETAIL");
    report.close();
    EXPECT_EQ(report.pages().size(), 2u) << "end_page() forces a new page";
    report.discard_pages();
    EXPECT_TRUE(report.pages().empty());
}

TEST(ReportEngine, RejectsFieldsWithoutAReadablePictureOrBinding)
{
    SampleReport bad_picture;
    bad_picture.layout.details[0].controls[1].picture = "x12";
    // The constructor checks each field control, and an unreadable picture throws invalid_argument
    // before open is ever called.
    EXPECT_THROW(Report{bad_picture.layout}, std::invalid_argument);

    SampleReport unbound;
    unbound.layout.details[0].controls[1].source = nullptr;
    EXPECT_THROW(Report{unbound.layout}, std::invalid_argument);

    SampleReport twice;
    // Two detail bands with the same name "?DETAIL" are also refused when the report is built.
    twice.layout.details.push_back(twice.layout.details[0]);
    EXPECT_THROW(Report{twice.layout}, std::invalid_argument);
}

TEST(ReportEngine, AutoSizesFollowTheContent)
{
    std::int16_t value = 5;
    ReportLayout layout;
    layout.body = {0, 0, 8000, 10000};
    Band band{"?DETAIL", BandKind::Detail, {0, 0, 8000, 1000}, {}};
    band.controls.push_back(
        FieldControl("?AMOUNT", {0, 0, kAutoSize, kAutoSize}, "n-18.2", BindField(&value)));
    ReportControl title = TextControl("?TITLE", {0, 0, kAutoSize, kAutoSize}, "Tax Details");
    title.font = Font{"Arial", 14, FontWeight::Bold, FontStyle::Upright};
    band.controls.push_back(title);
    layout.details.push_back(band);

    Report report(layout);
    report.open();
    report.print_band("?DETAIL");
    report.close();
    const Page& page = report.pages()[0];
    // 18 digit positions of Arial 10 (1139/2048 em each) and one line of it.
    EXPECT_EQ(Item(page, "?AMOUNT").rect.width, 1390);
    EXPECT_EQ(Item(page, "?AMOUNT").rect.height, 155);
    // A control with no font of its own is drawn in Font{}.
    EXPECT_EQ(Item(page, "?AMOUNT").font, Font{}) << "the report's default font";
    EXPECT_EQ(Item(page, "?TITLE").rect.width, TextWidthMil(*title.font, "Tax Details"));
    // One line of bold Arial 14 is 217 high, the same height the tax layout expects for its Arial
    // 14 header.
    EXPECT_EQ(Item(page, "?TITLE").rect.height, 217);
}

} // namespace
