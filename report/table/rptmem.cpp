/*
 * Defines RPTMEM's storage: the shared record buffer, the unique tax-year key and the numbered
 * field list built from kRptMemFieldNames.
 */
#include "rptmem.h"

#include <string>
#include <vector>

namespace quorva {

RptMemRecord RptMemBuffer;

const rt::Key<RptMemRecord> RPTMEM_TAXYEARKEY{"RPTMEM:TAXYEARKEY", rt::KeyUniqueness::Unique,
                                              rt::KeyLetterCase::Insensitive, rt::KeyRole::Secondary,
                                              &RptMemRecord::TAXYEAR};

namespace {

// The table's field names, numbered from 1 in record order.
std::vector<rt::FieldInfo> RptMemFieldNames()
{
    std::vector<rt::FieldInfo> fields;
    for (std::string_view name : kRptMemFieldNames)
        fields.push_back({static_cast<int>(fields.size()) + 1, std::string(name)});
    return fields;
}

} // namespace

// The table reads and writes through RptMemBuffer and has the tax-year key as its only key.
rt::Table<RptMemRecord> RPTMEM{"RPTMEM", RptMemBuffer, {&RPTMEM_TAXYEARKEY}, RptMemFieldNames()};

rt::TableInstance& RptMemFileInstance() { return RPTMEM.instance(); }

} // namespace quorva
