#pragma once
// The "Tax Details" report layout P12$REPORT as data: A4 portrait in 1/1000
// inch, Arial 10 by default, the page header with the two header lines, the
// detail band with one tax year's figures, and the page footer's rule.
//
// The header lines are bound to G_HEADER1 and G_HEADER2. The detail band's
// fields read the report record buffer through the sources given here, so
// the layout does not depend on how the table stores its record; a source is
// read each time the detail band prints. A field control takes the source of
// the field it is named after: "?RPTMEM:SALARY" shows RPTMEM:SALARY, and
// "?RPTMEM:MEDICAL:2" is a second control showing RPTMEM:MEDICAL.

#include <functional>
#include <map>
#include <string>

#include "platform/report_engine/field_binding.h"
#include "platform/report_engine/report_types.h"
#include "report/table/rptmem_fields.h"

namespace quorva {

// Where the detail band's fields take their values: a source for each field
// of the report record that the report shows (QV_RPTMEM_REPORT_FIELDS),
// under the field's table name ("RPTMEM:SALARY").
using RptMemFieldSources = std::map<std::string, rt::report::FieldSource, std::less<>>;

// The sources of a record buffer with the report record's field names
// (AGE, PERIOD, SALARY, ...), such as the RPTMEM buffer: the fields are read
// through `buffer` whenever the band prints.
template <class Record>
RptMemFieldSources RptMemSourcesOf(const Record& buffer)
{
    return {
#define QV_RPTMEM_SOURCE(name, type) {"RPTMEM:" #name, rt::report::BindField(&buffer.name)},
        QV_RPTMEM_REPORT_FIELDS(QV_RPTMEM_SOURCE)
#undef QV_RPTMEM_SOURCE
    };
}

// Band names, as ReportPrintBand takes them.
inline constexpr const char* kHeaderBand = "?HEADER";
inline constexpr const char* kDetailBand = "?DETAIL";
inline constexpr const char* kFooterBand = "?FOOTER";

// The layout of P12$REPORT, its fields bound to `record` and the header lines.
// Throws std::invalid_argument when `record` lacks a field the layout shows.
rt::report::ReportLayout P12_REPORT(const RptMemFieldSources& record);

} // namespace quorva
