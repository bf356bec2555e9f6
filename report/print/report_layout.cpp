/*
 * Builds the P12$REPORT layout as data from small control-making helpers. The page header binds
 * its two lines straight to G_HEADER1 and G_HEADER2. The detail band lists the "Tax Details"
 * controls, after which BindRecordFields gives each field control its source from the map passed
 * in. The footer holds a single rule. P12_REPORT puts the three bands on A4 paper and throws when
 * the map lacks a field the detail band shows.
 */
#include "report/print/report_layout.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/globals.h"
#include "platform/report_engine/field_binding.h"

namespace quorva {
namespace {

using rt::report::Alignment;
using rt::report::Band;
using rt::report::BandKind;
using rt::report::BindField;
using rt::report::BoxControl;
using rt::report::ControlKind;
using rt::report::FieldControl;
using rt::report::Font;
using rt::report::FontStyle;
using rt::report::FontWeight;
using rt::report::kA4HeightMil;
using rt::report::kA4WidthMil;
using rt::report::kAutoSize;
using rt::report::kBlack;
using rt::report::LineControl;
using rt::report::Rect;
using rt::report::ReportControl;
using rt::report::ReportLayout;
using rt::report::TextControl;

constexpr rt::Color kBarFill{245, 245, 245};
// Bar height in layout units; each bar title sits 31 below its bar's top, e.g. bar at 21, title at
// 52.
constexpr int kBarHeight = 240;
constexpr const char* kAmountPicture = "n-18.2";

Font ArialRegular(int size)
{
    return Font{"Arial", size, FontWeight::Regular, FontStyle::Upright};
}

Font ArialBold(int size)
{
    return Font{"Arial", size, FontWeight::Bold, FontStyle::Upright};
}

// Takes the control by value and returns it with only the font replaced, so it wraps any helper's
// result.
ReportControl WithFont(ReportControl control, Font font)
{
    control.font = std::move(font);
    return control;
}

// A grey bar: a box 240 high with a black border of width 1.
ReportControl Bar(std::string name, int x, int y, int width)
{
    return BoxControl(std::move(name), {x, y, width, kBarHeight}, kBarFill, kBlack, 1);
}

// A bar's title: bold and centred.
ReportControl BarTitle(std::string name, Rect at, std::string text)
{
    return WithFont(TextControl(std::move(name), at, std::move(text), Alignment::Center), ArialBold(10));
}

ReportControl Label(std::string name, Rect at, std::string text)
{
    return TextControl(std::move(name), at, std::move(text));
}

// A field of the report record, named after it; BindRecordFields gives it
// its source.
ReportControl Field(std::string name, Rect at, std::string picture)
{
    // The empty source is a placeholder that BindRecordFields overwrites; a Field outside the
    // detail band would keep it empty.
    return FieldControl(std::move(name), at, std::move(picture), {});
}

// An amount through "n-18.2", right-aligned within its width.
ReportControl Amount(std::string name, Rect at)
{
    // Same placeholder source as Field; only the picture and right alignment differ.
    return FieldControl(std::move(name), at, kAmountPicture, {}, Alignment::Right);
}

ReportControl Rule(std::string name, int x, int y, int width)
{
    // A height of 0 makes the rule a horizontal line of the given width.
    return LineControl(std::move(name), {x, y, width, 0});
}

Band Header()
{
    // The header's fields carry their own bindings and the band never goes through
    // BindRecordFields, where "G:HEADER1" would find no source and throw.
    Band band{kHeaderBand, BandKind::PageHeader, {177, 302, 7844, 708}, {}};
    band.controls = {
        WithFont(FieldControl("?G:HEADER1", {125, 156, 7562, kAutoSize}, "s255", BindField(&G_HEADER1),
                              Alignment::Center),
                 ArialBold(14)),
        WithFont(FieldControl("?G:HEADER2", {125, 427, 7562, 198}, "s255", BindField(&G_HEADER2),
                              Alignment::Center),
                 ArialRegular(12)),
    };
    return band;
}

// Every field of `band` takes the source of the record field it is named
// after: "?RPTMEM:MEDICAL" and "?RPTMEM:MEDICAL:2" show RPTMEM:MEDICAL.
void BindRecordFields(Band& band, const RptMemFieldSources& record)
{
    for (ReportControl& control : band.controls) {
        // Text, box and line controls have no source, so only field controls are looked up.
        if (control.kind != ControlKind::Field) continue;
        // Every field control here is named with a leading '?', which this drops.
        std::string_view field = std::string_view(control.name).substr(1); // without '?'
        // For "RPTMEM:MEDICAL:2" the first colon is at 6, the search from 7 finds 14, and the name
        // is cut to "RPTMEM:MEDICAL"; with no second colon find returns npos and substr keeps the
        // whole name.
        const std::size_t second_colon = field.find(':', field.find(':') + 1);
        field = field.substr(0, second_colon);
        // The map's transparent comparator std::less<> lets the string_view be looked up without
        // building a std::string.
        const auto source = record.find(field);
        if (source == record.end())
            throw std::invalid_argument("report P12$REPORT: no source for the field " + control.name);
        control.source = source->second;
    }
}

Band Detail(const RptMemFieldSources& record)
{
    // The Income and Deductions bars are each 3625 wide, at x 115 and 4052: 115 + 3625 = 3740
    // leaves a gap, and 4052 + 3625 = 7677 ends where the full-width bars do (115 + 7562).
    Band band{kDetailBand, BandKind::Detail, {0, 0, 7844, 4948}, {}};
    band.controls = {
        Bar("?BOX1", 115, 21, 7562),
        BarTitle("?STRING1", {271, 52, 7198, kAutoSize}, "Tax Details"),
        Label("?STRING2", {896, 312, 437, kAutoSize}, "Age:"),
        Field("?RPTMEM:AGE", {1240, 312, 2375, kAutoSize}, "s20"),
        Label("?STRING2:2", {4479, 312, 594, 198}, "Period :"),
        Field("?RPTMEM:PERIOD", {5042, 312, kAutoSize, kAutoSize}, "s20"),

        Bar("?BOX1:2", 115, 573, 3625),
        BarTitle("?STRING1:2", {292, 604, 3323, 198}, "Income"),
        Bar("?BOX1:3", 4052, 573, 3625),
        BarTitle("?STRING1:3", {4219, 604, 3323, 198}, "Deductions"),

        Label("?STRING3:4", {573, 937, 1521, 198}, "Basic Salary "),
        Amount("?RPTMEM:SALARY", {1917, 937, 1390, 201}),
        Label("?STRING3:17", {573, 1177, 1521, 198}, "Overtime"),
        Amount("?RPTMEM:OVERTIME", {1917, 1177, 1390, 201}),
        Label("?STRING3:5", {573, 1417, 1521, 198}, "Commission"),
        Amount("?RPTMEM:COMMISSION", {1917, 1417, 1390, 201}),
        Label("?STRING3", {573, 1656, 1521, kAutoSize}, "Fringe Benefits"),
        Amount("?RPTMEM:FRINGEBENEFITS", {1917, 1656, 1390, 201}),
        Label("?STRING3:2", {573, 1896, 1521, 198}, "Bonus"),
        Amount("?RPTMEM:BONUS", {1917, 1896, 1390, 201}),
        Label("?STRING3:3", {573, 2135, 1521, 198}, "Travel Allowance"),
        Amount("?RPTMEM:TRAVEL", {1917, 2135, 1390, 201}),
        Label("?STRING3:6", {573, 2396, 1521, 198}, "Use of Motor Vehicle"),
        Amount("?RPTMEM:VEHICLE", {1917, 2396, 1390, 201}),

        Label("?STRING3:7", {4531, 937, 1521, 198}, "Pension Contribution"),
        Amount("?RPTMEM:PENSION", {5854, 937, kAutoSize, kAutoSize}),
        Label("?STRING3:8", {4531, 1177, 1521, 198}, "Retirement Contribution"),
        Amount("?RPTMEM:RETIREMENT", {5854, 1177, kAutoSize, kAutoSize}),
        Label("?STRING3:9", {4531, 1417, 1521, 198}, "Medical Contribution"),
        Amount("?RPTMEM:MEDICAL", {5854, 1417, kAutoSize, kAutoSize}),

        Bar("?BOX1:4", 115, 2760, 7562),
        BarTitle("?STRING1:4", {2250, 2792, 3323, 198}, "Summary"),
        Label("?STRING3:10", {573, 3104, 1521, 198}, "Taxable Income"),
        Amount("?RPTMEM:TAXABLEINCOME", {1917, 3104, 1390, 201}),
        Label("?STRING3:14", {4531, 3104, 1521, 198}, "Medical Tax Credit"),
        Amount("?RPTMEM:TAXCREDIT", {5854, 3104, kAutoSize, kAutoSize}),
        Label("?STRING3:11", {979, 3333, 1115, 198}, "Deductions"),
        Amount("?RPTMEM:DEDUCTIONS", {1917, 3333, 1390, 201}),
        Label("?STRING2:3", {573, 3510, 437, 198}, "Less:"),
        Label("?STRING3:12", {979, 3573, 1115, 198}, "PAYE"),
        Amount("?RPTMEM:PAYE", {1917, 3573, 1390, 201}),
        Label("?STRING3:13", {979, 3812, 1115, 198}, "UIF"),
        Amount("?RPTMEM:UIF", {1917, 3812, 1390, 201}),
        Label("?STRING3:15", {979, 4052, 1427, 198}, "Medical Contributions"),
        Amount("?RPTMEM:MEDICAL:2", {1917, 4052, 1390, 201}),
        Rule("?LINE2", 2031, 4323, 1270),
        Label("?STRING3:16", {573, 4406, 1677, 198}, "Net Disposable Income"),
        WithFont(Amount("?RPTMEM:NETINCOME", {1917, 4406, 1385, 198}), ArialBold(10)),
        Rule("?LINE2:2", 2031, 4677, 1270),
        Rule("?LINE2:3", 2031, 4740, 1271),
    };
    // Runs after the whole list is built so that every field control, including the second
    // MEDICAL, gets its source.
    BindRecordFields(band, record);
    return band;
}

Band Footer()
{
    // The footer starts at 10906, below the body's end at 1062 + 9781 = 10843.
    Band band{kFooterBand, BandKind::PageFooter, {177, 10906, 7854, 521}, {}};
    band.controls = {Rule("?LINE1", 115, 42, 7562)};
    return band;
}

} // namespace

ReportLayout P12_REPORT(const RptMemFieldSources& record)
{
    ReportLayout layout;
    layout.name = "P12$REPORT";
    layout.paper_width = kA4WidthMil;
    layout.paper_height = kA4HeightMil;
    layout.default_font = ArialRegular(10);
    // The body starts at 1062, just below the header band's end at 302 + 708 = 1010.
    layout.body = {177, 1062, 7854, 9781};
    layout.page_header = Header();
    // The layout has a single detail band, the one PrintReportProcessor prints as kDetailBand.
    layout.details.push_back(Detail(record));
    layout.page_footer = Footer();
    return layout;
}

} // namespace quorva
