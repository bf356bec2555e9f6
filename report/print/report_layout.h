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
    rt::FieldSource RPTMEM_AGE;    // text
    rt::FieldSource RPTMEM_PERIOD; // text
    rt::FieldSource RPTMEM_SALARY; // amounts from here on
    rt::FieldSource RPTMEM_COMMISSION;
    rt::FieldSource RPTMEM_OVERTIME;
    rt::FieldSource RPTMEM_FRINGEBENEFITS;
    rt::FieldSource RPTMEM_BONUS;
    rt::FieldSource RPTMEM_TRAVEL;
    rt::FieldSource RPTMEM_VEHICLE;
    rt::FieldSource RPTMEM_PENSION;
    rt::FieldSource RPTMEM_RETIREMENT;
    rt::FieldSource RPTMEM_MEDICAL;
    rt::FieldSource RPTMEM_TAXABLEINCOME;
    rt::FieldSource RPTMEM_DEDUCTIONS;
    rt::FieldSource RPTMEM_PAYE;
    rt::FieldSource RPTMEM_UIF;
    rt::FieldSource RPTMEM_TAXCREDIT;
    rt::FieldSource RPTMEM_NETINCOME;
};

// The sources of a record buffer with the report record's field names
// (AGE, PERIOD, SALARY, ...), such as the RPTMEM buffer: the fields are read
// through `buffer` whenever the band prints.
template <class Record>
RptMemFieldSources RptMemSourcesOf(const Record& buffer)
{
    return {rt::BindField(&buffer.AGE),           rt::BindField(&buffer.PERIOD),
            rt::BindField(&buffer.SALARY),        rt::BindField(&buffer.COMMISSION),
            rt::BindField(&buffer.OVERTIME),      rt::BindField(&buffer.FRINGEBENEFITS),
            rt::BindField(&buffer.BONUS),         rt::BindField(&buffer.TRAVEL),
            rt::BindField(&buffer.VEHICLE),       rt::BindField(&buffer.PENSION),
            rt::BindField(&buffer.RETIREMENT),    rt::BindField(&buffer.MEDICAL),
            rt::BindField(&buffer.TAXABLEINCOME), rt::BindField(&buffer.DEDUCTIONS),
            rt::BindField(&buffer.PAYE),          rt::BindField(&buffer.UIF),
            rt::BindField(&buffer.TAXCREDIT),     rt::BindField(&buffer.NETINCOME)};
}

// Band names, as ReportPrintBand takes them.
inline constexpr const char* kHeaderBand = "?HEADER";
inline constexpr const char* kDetailBand = "?DETAIL";
inline constexpr const char* kFooterBand = "?FOOTER";

// The layout of P12$REPORT, its fields bound to `record` and the header lines.
rt::ReportLayout P12_REPORT(const RptMemFieldSources& record);

} // namespace quorva
