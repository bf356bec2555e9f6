// The "Tax Details" layout printed by the report engine: where its controls
// land on the page, how they are aligned and what they show.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "common/globals.h"
#include "platform/report_engine/font_metrics.h"
#include "platform/report_engine/report.h"
#include "report/print/report_layout.h"
#include "tests/report_engine/tax_details_record.h"

namespace {

using namespace rt::report;

// Sets the two process-wide header globals that the layout's page header shows; TearDown empties
// them so that other tests do not see these values.
class TaxDetailsLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        quorva::G_HEADER1 = "ACME Payroll";
        quorva::G_HEADER2 = "Salary advice";
    }
    void TearDown() override
    {
        quorva::G_HEADER1 = "";
        quorva::G_HEADER2 = "";
    }

    // Runs the report with one detail band and returns its only page.
    const Page& PrintOnePage()
    {
        // EXPECT is used because ASSERT cannot be used in a helper that returns a value; at(0)
        // throws when there is no page, so the test still stops there.
        report.open();
        EXPECT_TRUE(ReportPrintBand(report, quorva::kDetailBand));
        report.close();
        EXPECT_EQ(report.pages().size(), 1u);
        return report.pages().at(0);
    }

    // Finds the first item with that name on the first page; when there is none it throws, and the
    // failure names the missing item.
    const DrawItem& Item(const std::string& name)
    {
        for (const DrawItem& item : report.pages().at(0).items)
            if (item.name == name) return item;
        throw std::runtime_error("no item " + name);
    }

    // record must stay declared before report: members are built in declaration order, and
    // report's layout is made from RptMemSourcesOf(record).
    testing_record::TaxDetailsRecord record = testing_record::SampleRecord();
    Report report{quorva::P12_REPORT(quorva::RptMemSourcesOf(record))};
};

TEST_F(TaxDetailsLayout, PlacesTheBandsWhereThePageDescriptionSays)
{
    PrintOnePage();
    struct Expected {
        const char* name;
        Rect on_page;
    };
    // Each expected rect is the band's page origin plus the control's offset: the header at (177,
    // 302), the body at (177, 1062) and the footer at (177, 10906).
    const Expected cases[] = {
        {"?G:HEADER1", {177 + 125, 302 + 156, 7562, 217}}, // auto height: one line of Arial 14
        {"?G:HEADER2", {177 + 125, 302 + 427, 7562, 198}},
        {"?BOX1", {177 + 115, 1062 + 21, 7562, 240}},
        {"?RPTMEM:SALARY", {177 + 1917, 1062 + 937, 1390, 201}},
        {"?RPTMEM:PENSION", {177 + 5854, 1062 + 937, 1390, 155}}, // auto: n-18.2 in Arial 10
        {"?RPTMEM:PERIOD", {177 + 5042, 1062 + 312, 1227, 155}},  // auto: s20 in Arial 10
        {"?LINE2:3", {177 + 2031, 1062 + 4740, 1271, 0}},
        {"?LINE1", {177 + 115, 10906 + 42, 7562, 0}},
    };
    for (const Expected& c : cases) EXPECT_EQ(Item(c.name).rect, c.on_page) << c.name;
}

TEST_F(TaxDetailsLayout, AlignsAmountsRightAndTitlesCentred)
{
    const Page& page = PrintOnePage();
    const std::string centred[] = {"?G:HEADER1", "?G:HEADER2", "?STRING1", "?STRING1:2", "?STRING1:3", "?STRING1:4"};
    for (const DrawItem& item : page.items) {
        if (item.kind != DrawKind::Text) continue;
        // Every "?RPTMEM:" text is an amount and right-aligned, except AGE and PERIOD, which hold
        // words such as "Under 65" and fall to the left-aligned default.
        bool is_amount = item.name.starts_with("?RPTMEM:") && item.name != "?RPTMEM:AGE" &&
                         item.name != "?RPTMEM:PERIOD";
        bool is_centred = std::find(std::begin(centred), std::end(centred), item.name) != std::end(centred);
        // Amounts are checked first, then the centred titles; everything else is expected to be
        // left-aligned.
        Alignment expected = is_amount ? Alignment::Right : is_centred ? Alignment::Center : Alignment::Left;
        EXPECT_EQ(item.alignment, expected) << item.name;
    }
    EXPECT_TRUE(Item("?G:HEADER1").font.bold());
    EXPECT_EQ(Item("?G:HEADER1").font.size, 14);
    EXPECT_EQ(Item("?G:HEADER2").font, (Font{"Arial", 12, FontWeight::Regular, FontStyle::Upright}));
    EXPECT_TRUE(Item("?STRING1:4").font.bold());
    EXPECT_TRUE(Item("?RPTMEM:NETINCOME").font.bold());
    EXPECT_EQ(Item("?RPTMEM:SALARY").font, Font{}) << "Arial 10 regular by default";
}

TEST_F(TaxDetailsLayout, DrawsGreyBarsWithABlackBorder)
{
    PrintOnePage();
    for (const char* bar : {"?BOX1", "?BOX1:2", "?BOX1:3", "?BOX1:4"}) {
        const DrawItem& item = Item(bar);
        EXPECT_EQ(item.kind, DrawKind::Box) << bar;
        EXPECT_EQ(item.fill, (rt::Color{245, 245, 245})) << bar;
        EXPECT_EQ(item.border, kBlack) << bar;
        EXPECT_EQ(item.line_width, 1) << bar;
        EXPECT_EQ(item.rect.height, 240) << bar;
    }
}

TEST_F(TaxDetailsLayout, ShowsTheRecordAndTheHeaderLines)
{
    PrintOnePage();
    // Amounts appear with thousands separators and two decimals, negatives with a leading minus;
    // "?RPTMEM:MEDICAL:2" is a second control on the same field and shows the same value.
    const std::map<std::string, std::string> shown = {
        {"?G:HEADER1", "ACME Payroll"},
        {"?G:HEADER2", "Salary advice"},
        {"?STRING1", "Tax Details"},
        {"?STRING3:4", "Basic Salary "},
        {"?RPTMEM:AGE", "Under 65"},
        {"?RPTMEM:PERIOD", "1 Month"},
        {"?RPTMEM:SALARY", "25,000.00"},
        {"?RPTMEM:COMMISSION", "1,500.50"},
        {"?RPTMEM:OVERTIME", "750.25"},
        {"?RPTMEM:FRINGEBENEFITS", "200.00"},
        {"?RPTMEM:BONUS", "10,000.00"},
        {"?RPTMEM:TRAVEL", "3,000.00"},
        {"?RPTMEM:VEHICLE", "450,000.99"},
        {"?RPTMEM:PENSION", "1,875.00"},
        {"?RPTMEM:RETIREMENT", "500.00"},
        {"?RPTMEM:MEDICAL", "1,234.56"},
        {"?RPTMEM:MEDICAL:2", "1,234.56"},
        {"?RPTMEM:TAXABLEINCOME", "37,875.25"},
        {"?RPTMEM:DEDUCTIONS", "-987.65"},
        {"?RPTMEM:PAYE", "8,123.45"},
        {"?RPTMEM:UIF", "177.12"},
        {"?RPTMEM:TAXCREDIT", "-364.00"},
        {"?RPTMEM:NETINCOME", "1,234,567,890.12"},
    };
    for (const auto& [name, text] : shown) EXPECT_EQ(Item(name).text, text) << name;
}

TEST_F(TaxDetailsLayout, PrintsBlankHeaderLinesAsBlanks)
{
    quorva::G_HEADER1 = "";
    // An empty header and a header of only spaces both print as empty text.
    quorva::G_HEADER2 = "   ";
    PrintOnePage();
    EXPECT_EQ(Item("?G:HEADER1").text, "");
    EXPECT_EQ(Item("?G:HEADER2").text, "");
}

TEST_F(TaxDetailsLayout, HasNoPageWithoutADetailBand)
{
    // Without a detail band there is no page, even though the header globals are set.
    report.open();
    report.close();
    EXPECT_TRUE(report.pages().empty());
}

} // namespace
