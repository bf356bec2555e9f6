#pragma once
// The "Tax Details" report layout P12$REPORT as data: A4 portrait in 1/1000
// inch, Arial 10 by default, the page header with the two header lines, the
// detail band with one tax year's figures, and the page footer's rule.
//
// The header lines are bound to G_HEADER1 and G_HEADER2. The detail band's
// fields read the report record buffer through the sources given here, so
// the layout does not depend on how the table stores its record; a source is
// read each time the detail band prints.

#include "platform/report/field_binding.h"
#include "platform/report/report_types.h"

namespace quorva {

// Where the detail band's fields take their values: the RPTMEM record
// buffer's fields of the same names.
struct RptMemFieldSources {
    rt::report::FieldSource RPTMEM_AGE;    // text
    rt::report::FieldSource RPTMEM_PERIOD; // text
    rt::report::FieldSource RPTMEM_SALARY; // amounts from here on
    rt::report::FieldSource RPTMEM_COMMISSION;
    rt::report::FieldSource RPTMEM_OVERTIME;
    rt::report::FieldSource RPTMEM_FRINGEBENEFITS;
    rt::report::FieldSource RPTMEM_BONUS;
    rt::report::FieldSource RPTMEM_TRAVEL;
    rt::report::FieldSource RPTMEM_VEHICLE;
    rt::report::FieldSource RPTMEM_PENSION;
    rt::report::FieldSource RPTMEM_RETIREMENT;
    rt::report::FieldSource RPTMEM_MEDICAL;
    rt::report::FieldSource RPTMEM_TAXABLEINCOME;
    rt::report::FieldSource RPTMEM_DEDUCTIONS;
    rt::report::FieldSource RPTMEM_PAYE;
    rt::report::FieldSource RPTMEM_UIF;
    rt::report::FieldSource RPTMEM_TAXCREDIT;
    rt::report::FieldSource RPTMEM_NETINCOME;
};

// The sources of a record buffer with the report record's field names
// (AGE, PERIOD, SALARY, ...), such as the RPTMEM buffer: the fields are read
// through `buffer` whenever the band prints.
template <class Record>
RptMemFieldSources RptMemSourcesOf(const Record& buffer)
{
    return {rt::report::BindField(&buffer.AGE),           rt::report::BindField(&buffer.PERIOD),
            rt::report::BindField(&buffer.SALARY),        rt::report::BindField(&buffer.COMMISSION),
            rt::report::BindField(&buffer.OVERTIME),      rt::report::BindField(&buffer.FRINGEBENEFITS),
            rt::report::BindField(&buffer.BONUS),         rt::report::BindField(&buffer.TRAVEL),
            rt::report::BindField(&buffer.VEHICLE),       rt::report::BindField(&buffer.PENSION),
            rt::report::BindField(&buffer.RETIREMENT),    rt::report::BindField(&buffer.MEDICAL),
            rt::report::BindField(&buffer.TAXABLEINCOME), rt::report::BindField(&buffer.DEDUCTIONS),
            rt::report::BindField(&buffer.PAYE),          rt::report::BindField(&buffer.UIF),
            rt::report::BindField(&buffer.TAXCREDIT),     rt::report::BindField(&buffer.NETINCOME)};
}

// Band names, as ReportPrintBand takes them.
inline constexpr const char* kHeaderBand = "?HEADER";
inline constexpr const char* kDetailBand = "?DETAIL";
inline constexpr const char* kFooterBand = "?FOOTER";

// The layout of P12$REPORT, its fields bound to `record` and the header lines.
rt::report::ReportLayout P12_REPORT(const RptMemFieldSources& record);

} // namespace quorva
