#pragma once
// RPTMEM: the in-memory table that carries the calculator's figures to the
// tax details report, one record per tax year, unique on the tax year.
//
// The record buffer RptMemBuffer is one global shared by all threads; its
// fields are also reachable as RPTMEM_TAXYEAR, RPTMEM_AGE, ... A writer fills
// the buffer and inserts it; a read copies a stored record into it.
// Each thread works through its own instance of the table
// (RptMemFileInstance); the contents are the driver's, kept under the name
// "RPTMEM" (see platform/table/table.h).

#include <string_view>

#include "platform/table/table.h"
#include "report/table/rptmem_fields.h"

namespace quorva {

// Field numbers 1 to 21 in the order of rptmem_fields.h.
struct RptMemRecord {
#define QV_RPTMEM_MEMBER(name, type) type name{};
    QV_RPTMEM_FIELDS(QV_RPTMEM_MEMBER)
#undef QV_RPTMEM_MEMBER
};

// The table names of the fields: kRptMemFieldNames[n - 1] names field n
// ("RPTMEM:TAXYEAR" is field 1).
inline constexpr std::string_view kRptMemFieldNames[] = {QV_RPTMEM_FIELDS(QV_RPTMEM_TABLE_NAME)};

extern RptMemRecord RptMemBuffer;

// Unique, ascending, case-insensitive (which changes nothing for a number).
extern const rt::Key<RptMemRecord> RPTMEM_TAXYEARKEY;
extern rt::Table<RptMemRecord> RPTMEM;

// The calling thread's instance of RPTMEM.
rt::TableInstance& RptMemFileInstance();

// The fields of the record buffer under their table names: RPTMEM_TAXYEAR,
// RPTMEM_AGE, ...
#define QV_RPTMEM_REFERENCE(name, type) inline type& RPTMEM_##name = RptMemBuffer.name;
QV_RPTMEM_FIELDS(QV_RPTMEM_REFERENCE)
#undef QV_RPTMEM_REFERENCE

} // namespace quorva
