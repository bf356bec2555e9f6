#include "tests/printing/sample_report.h"

#include "platform/report/field_binding.h"

namespace sample {

rt::ReportLayout Layout(Values& values)
{
    rt::Font bold{"Arial", 10, rt::FontWeight::Bold, rt::FontStyle::Upright};
    rt::ReportLayout layout;
    layout.name = "SAMPLE";
    layout.body = kBody;

    rt::Band header{"?HEADER", rt::BandKind::PageHeader, {177, 302, 7844, 708}, {}};
    rt::ReportControl h1 = rt::FieldControl("?G:HEADER1", {125, 156, 7562, rt::kAutoSize}, "s255",
                                            rt::BindField(&values.header1), rt::Alignment::Centre);
    h1.font = rt::Font{"Arial", 14, rt::FontWeight::Bold, rt::FontStyle::Upright};
    header.controls.push_back(h1);
    rt::ReportControl h2 = rt::FieldControl("?G:HEADER2", {125, 427, 7562, 198}, "s255",
                                            rt::BindField(&values.header2), rt::Alignment::Centre);
    h2.font = rt::Font{"Arial", 12, rt::FontWeight::Regular, rt::FontStyle::Upright};
    header.controls.push_back(h2);
    layout.page_header = header;

    rt::Band detail{"?DETAIL", rt::BandKind::Detail, {0, 0, 7844, kDetailHeight}, {}};
    detail.controls.push_back(rt::BoxControl("?BOX1", kBar, rt::Color{245, 245, 245}, rt::kBlack, 1));
    rt::ReportControl title =
        rt::TextControl("?STRING1", {271, 52, 7198, rt::kAutoSize}, "Tax Details", rt::Alignment::Centre);
    title.font = bold;
    detail.controls.push_back(title);
    detail.controls.push_back(rt::TextControl("?STRING3:4", {573, 937, 1521, 198}, "Basic Salary "));
    detail.controls.push_back(
        rt::FieldControl("?SALARY", kSalaryField, "n-18.2", rt::BindField(&values.salary), rt::Alignment::Right));
    detail.controls.push_back(rt::TextControl("?STRING3:12", {979, 3573, 1115, 198}, "PAYE"));
    detail.controls.push_back(rt::FieldControl("?PAYE", {1917, 3573, 1390, 201}, "n-18.2",
                                               rt::BindField(&values.paye), rt::Alignment::Right));
    detail.controls.push_back(rt::LineControl("?LINE2", {2031, 4323, 1270, 0}));
    layout.details.push_back(detail);

    rt::Band footer{"?FOOTER", rt::BandKind::PageFooter, {177, 10906, 7854, 521}, {}};
    footer.controls.push_back(rt::LineControl("?LINE1", {115, 42, 7562, 0}));
    layout.page_footer = footer;
    return layout;
}

std::vector<rt::Page> Pages(Values& values, int bands)
{
    rt::Report report(Layout(values));
    report.open();
    for (int i = 0; i < bands; ++i) report.print_band("?DETAIL");
    report.close();
    return report.pages();
}

} // namespace sample
