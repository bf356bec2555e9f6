/*
 * Builds the layout of a one-page tax details report and runs it through the report engine. Layout
 * assembles a page header with two centred fields bound to values.header1 and values.header2, a
 * detail band with a grey bar, a bold title, salary and PAYE amounts and a rule, and a footer
 * rule. Pages feeds that layout to a Report and prints the detail band a given number of times.
 * The fields are bound through the addresses of the members of values.
 */
#include "tests/printing/sample_report.h"

#include "platform/report_engine/field_binding.h"

namespace sample {

using namespace rt::report;

ReportLayout Layout(Values& values)
{
    // Shared by the detail title only; the two header fields set their own larger fonts.
    Font bold{"Arial", 10, FontWeight::Bold, FontStyle::Upright};
    ReportLayout layout;
    layout.name = "SAMPLE";
    layout.body = kBody;

    // Control rectangles inside a band are measured from the band's own corner, as the header's
    // kBar and kSalaryField notes state.
    Band header{"?HEADER", BandKind::PageHeader, {177, 302, 7844, 708}, {}};
    // kAutoSize lets the 14-point first header line take the height its font needs.
    ReportControl h1 = FieldControl("?G:HEADER1", {125, 156, 7562, kAutoSize}, "s255",
                                    BindField(&values.header1), Alignment::Center);
    h1.font = Font{"Arial", 14, FontWeight::Bold, FontStyle::Upright};
    header.controls.push_back(h1);
    ReportControl h2 = FieldControl("?G:HEADER2", {125, 427, 7562, 198}, "s255",
                                    BindField(&values.header2), Alignment::Center);
    h2.font = Font{"Arial", 12, FontWeight::Regular, FontStyle::Upright};
    header.controls.push_back(h2);
    layout.page_header = header;

    // 4948 is more than half of the body's 9781, so two detail bands (9896) never share a page,
    // and each printed band starts a new one.
    Band detail{"?DETAIL", BandKind::Detail, {0, 0, 7844, kDetailHeight}, {}};
    // The grey bar is drawn first so that the title added after it sits on top.
    detail.controls.push_back(BoxControl("?BOX1", kBar, rt::Color{245, 245, 245}, kBlack, 1));
    ReportControl title =
        TextControl("?STRING1", {271, 52, 7198, kAutoSize}, "Tax Details", Alignment::Center);
    title.font = bold;
    detail.controls.push_back(title);
    detail.controls.push_back(TextControl("?STRING3:4", {573, 937, 1521, 198}, "Basic Salary "));
    // The "n-18.2" picture is shared with PAYE below so that both amounts line up at their right
    // edges.
    detail.controls.push_back(
        FieldControl("?SALARY", kSalaryField, "n-18.2", BindField(&values.salary), Alignment::Right));
    detail.controls.push_back(TextControl("?STRING3:12", {979, 3573, 1115, 198}, "PAYE"));
    detail.controls.push_back(FieldControl("?PAYE", {1917, 3573, 1390, 201}, "n-18.2",
                                           BindField(&values.paye), Alignment::Right));
    // A zero height makes this a horizontal rule, 1270 wide, below the PAYE amount.
    detail.controls.push_back(LineControl("?LINE2", {2031, 4323, 1270, 0}));
    layout.details.push_back(detail);

    Band footer{"?FOOTER", BandKind::PageFooter, {177, 10906, 7854, 521}, {}};
    footer.controls.push_back(LineControl("?LINE1", {115, 42, 7562, 0}));
    layout.page_footer = footer;
    return layout;
}

// The report must be opened before bands are printed and closed before its pages are read.
std::vector<Page> Pages(Values& values, int bands)
{
    Report report(Layout(values));
    report.open();
    // The name must match the detail band's "?DETAIL"; with bands of 0 only the header and footer
    // frame is produced.
    for (int i = 0; i < bands; ++i) report.print_band("?DETAIL");
    report.close();
    return report.pages();
}

} // namespace sample
