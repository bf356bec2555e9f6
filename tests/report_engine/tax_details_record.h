#pragma once
// A stand-in for the report record buffer, for tests of the "Tax Details"
// layout: the fields it shows, under the record's field names.

#include "report/table/rptmem_fields.h"

namespace testing_record {

struct TaxDetailsRecord {
#define QV_RPTMEM_MEMBER(name, type) type name{};
    QV_RPTMEM_REPORT_FIELDS(QV_RPTMEM_MEMBER)
#undef QV_RPTMEM_MEMBER
};

// Figures of one tax year, each amount different so every field can be told
// apart on the page.
inline TaxDetailsRecord SampleRecord()
{
    TaxDetailsRecord r;
    r.AGE = "Under 65";
    r.PERIOD = "1 Month";
    r.SALARY = rt::Money13::from_units(2500000);       // 25,000.00
    r.COMMISSION = rt::Money13::from_units(150050);    // 1,500.50
    r.OVERTIME = rt::Money13::from_units(75025);       // 750.25
    r.FRINGEBENEFITS = rt::Money13::from_units(20000); // 200.00
    r.BONUS = rt::Money13::from_units(1000000);        // 10,000.00
    r.TRAVEL = rt::Money13::from_units(300000);        // 3,000.00
    r.VEHICLE = rt::Money13::from_units(45000099);     // 450,000.99
    r.PENSION = rt::Money13::from_units(187500);       // 1,875.00
    r.RETIREMENT = rt::Money13::from_units(50000);     // 500.00
    r.MEDICAL = rt::Money13::from_units(123456);       // 1,234.56
    r.TAXABLEINCOME = rt::Money13::from_units(3787525); // 37,875.25
    r.DEDUCTIONS = rt::Money13::from_units(-98765);    // -987.65
    r.PAYE = rt::Money13::from_units(812345);          // 8,123.45
    r.UIF = rt::Money13::from_units(17712);            // 177.12
    r.TAXCREDIT = rt::Money13::from_units(-36400);     // -364.00
    r.NETINCOME = rt::Money13::from_units(123456789012); // 1,234,567,890.12
    return r;
}

} // namespace testing_record
