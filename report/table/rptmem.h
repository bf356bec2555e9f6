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

#include <cstdint>
#include <vector>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"
#include "platform/table/table.h"

namespace quorva {

// Field numbers 1 to 21 in this order.
struct RptMemRecord {
    std::int16_t TAXYEAR = 0;
    rt::FixedString<255> DESCRIPTION1;
    rt::FixedString<255> DESCRIPTION2;
    rt::FixedString<20> AGE;
    rt::FixedString<20> PERIOD;
    rt::Money13 SALARY;
    rt::Money13 COMMISSION;
    rt::Money13 OVERTIME;
    rt::Money13 FRINGEBENEFITS;
    rt::Money13 BONUS;
    rt::Money13 TRAVEL;
    rt::Money13 VEHICLE;
    rt::Money13 PENSION;
    rt::Money13 RETIREMENT;
    rt::Money13 MEDICAL;
    rt::Money13 TAXABLEINCOME;
    rt::Money13 DEDUCTIONS;
    rt::Money13 PAYE;
    rt::Money13 UIF;
    rt::Money13 TAXCREDIT;
    rt::Money13 NETINCOME;
};

extern RptMemRecord RptMemBuffer;

// Unique, ascending, case-insensitive (which changes nothing for a number).
extern const rt::Key<RptMemRecord> RPTMEM_TAXYEARKEY;
extern rt::Table<RptMemRecord> RPTMEM;

// The calling thread's instance of RPTMEM.
rt::TableInstance& RptMemFileInstance();

// The fields of the record buffer under their table names.
inline std::int16_t& RPTMEM_TAXYEAR = RptMemBuffer.TAXYEAR;
inline rt::FixedString<255>& RPTMEM_DESCRIPTION1 = RptMemBuffer.DESCRIPTION1;
inline rt::FixedString<255>& RPTMEM_DESCRIPTION2 = RptMemBuffer.DESCRIPTION2;
inline rt::FixedString<20>& RPTMEM_AGE = RptMemBuffer.AGE;
inline rt::FixedString<20>& RPTMEM_PERIOD = RptMemBuffer.PERIOD;
inline rt::Money13& RPTMEM_SALARY = RptMemBuffer.SALARY;
inline rt::Money13& RPTMEM_COMMISSION = RptMemBuffer.COMMISSION;
inline rt::Money13& RPTMEM_OVERTIME = RptMemBuffer.OVERTIME;
inline rt::Money13& RPTMEM_FRINGEBENEFITS = RptMemBuffer.FRINGEBENEFITS;
inline rt::Money13& RPTMEM_BONUS = RptMemBuffer.BONUS;
inline rt::Money13& RPTMEM_TRAVEL = RptMemBuffer.TRAVEL;
inline rt::Money13& RPTMEM_VEHICLE = RptMemBuffer.VEHICLE;
inline rt::Money13& RPTMEM_PENSION = RptMemBuffer.PENSION;
inline rt::Money13& RPTMEM_RETIREMENT = RptMemBuffer.RETIREMENT;
inline rt::Money13& RPTMEM_MEDICAL = RptMemBuffer.MEDICAL;
inline rt::Money13& RPTMEM_TAXABLEINCOME = RptMemBuffer.TAXABLEINCOME;
inline rt::Money13& RPTMEM_DEDUCTIONS = RptMemBuffer.DEDUCTIONS;
inline rt::Money13& RPTMEM_PAYE = RptMemBuffer.PAYE;
inline rt::Money13& RPTMEM_UIF = RptMemBuffer.UIF;
inline rt::Money13& RPTMEM_TAXCREDIT = RptMemBuffer.TAXCREDIT;
inline rt::Money13& RPTMEM_NETINCOME = RptMemBuffer.NETINCOME;

} // namespace quorva
