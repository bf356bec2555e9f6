#include "rptmem.h"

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
    static const char* const kNames[] = {
#define QV_RPTMEM_FIELD_NAME(name, type) "RPTMEM:" #name,
        QV_RPTMEM_FIELDS(QV_RPTMEM_FIELD_NAME)
#undef QV_RPTMEM_FIELD_NAME
    };
    std::vector<rt::FieldInfo> fields;
    for (const char* name : kNames) fields.push_back({static_cast<int>(fields.size()) + 1, name});
    return fields;
}

} // namespace

rt::Table<RptMemRecord> RPTMEM{"RPTMEM", RptMemBuffer, {&RPTMEM_TAXYEARKEY}, RptMemFieldNames()};

rt::TableInstance& RptMemFileInstance() { return RPTMEM.instance(); }

} // namespace quorva
