#pragma once
// The fields of the report record RPTMEM, written down once. The record
// buffer, its table field names, the RPTMEM_... references, the report's
// field sources and the developer driver's listing are all made from these
// lists; a field added here reaches every one of them.
//
// Each list calls X(NAME, TYPE) once a field, in field-number order: the
// tax year and the two descriptions (fields 1 to 3), then the figures of one
// tax year that the "Tax Details" report shows (fields 4 to 21).
//
// Example: X(SALARY, rt::Money13) gives the record member
// `rt::Money13 SALARY`, the table field "RPTMEM:SALARY" (field 6), the
// reference RPTMEM_SALARY and the report's source of "?RPTMEM:SALARY".

#include <cstdint>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"

#define QV_RPTMEM_YEAR_FIELDS(X)           \
    X(TAXYEAR, std::int16_t)               \
    X(DESCRIPTION1, rt::FixedString<255>)  \
    X(DESCRIPTION2, rt::FixedString<255>)

#define QV_RPTMEM_REPORT_FIELDS(X)         \
    X(AGE, rt::FixedString<20>)            \
    X(PERIOD, rt::FixedString<20>)         \
    X(SALARY, rt::Money13)                 \
    X(COMMISSION, rt::Money13)             \
    X(OVERTIME, rt::Money13)               \
    X(FRINGEBENEFITS, rt::Money13)         \
    X(BONUS, rt::Money13)                  \
    X(TRAVEL, rt::Money13)                 \
    X(VEHICLE, rt::Money13)                \
    X(PENSION, rt::Money13)                \
    X(RETIREMENT, rt::Money13)             \
    X(MEDICAL, rt::Money13)                \
    X(TAXABLEINCOME, rt::Money13)          \
    X(DEDUCTIONS, rt::Money13)             \
    X(PAYE, rt::Money13)                   \
    X(UIF, rt::Money13)                    \
    X(TAXCREDIT, rt::Money13)              \
    X(NETINCOME, rt::Money13)

// Every field of the record, 1 to 21.
#define QV_RPTMEM_FIELDS(X) QV_RPTMEM_YEAR_FIELDS(X) QV_RPTMEM_REPORT_FIELDS(X)

// For a list of the fields' table names ("RPTMEM:TAXYEAR", ...):
// { QV_RPTMEM_FIELDS(QV_RPTMEM_TABLE_NAME) }.
#define QV_RPTMEM_TABLE_NAME(name, type) "RPTMEM:" #name,
