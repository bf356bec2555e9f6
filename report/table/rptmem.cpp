#include "rptmem.h"

namespace quorva {

RptMemRecord RptMemBuffer;

const rt::Key<RptMemRecord> RPTMEM_TAXYEARKEY{"RPTMEM:TAXYEARKEY", rt::KeyUniqueness::Unique,
                                              rt::KeyLetterCase::Insensitive, rt::KeyRole::Secondary,
                                              &RptMemRecord::TAXYEAR};

rt::Table<RptMemRecord> RPTMEM{"RPTMEM",
                               RptMemBuffer,
                               {&RPTMEM_TAXYEARKEY},
                               {{1, "RPTMEM:TAXYEAR"},
                                {2, "RPTMEM:DESCRIPTION1"},
                                {3, "RPTMEM:DESCRIPTION2"},
                                {4, "RPTMEM:AGE"},
                                {5, "RPTMEM:PERIOD"},
                                {6, "RPTMEM:SALARY"},
                                {7, "RPTMEM:COMMISSION"},
                                {8, "RPTMEM:OVERTIME"},
                                {9, "RPTMEM:FRINGEBENEFITS"},
                                {10, "RPTMEM:BONUS"},
                                {11, "RPTMEM:TRAVEL"},
                                {12, "RPTMEM:VEHICLE"},
                                {13, "RPTMEM:PENSION"},
                                {14, "RPTMEM:RETIREMENT"},
                                {15, "RPTMEM:MEDICAL"},
                                {16, "RPTMEM:TAXABLEINCOME"},
                                {17, "RPTMEM:DEDUCTIONS"},
                                {18, "RPTMEM:PAYE"},
                                {19, "RPTMEM:UIF"},
                                {20, "RPTMEM:TAXCREDIT"},
                                {21, "RPTMEM:NETINCOME"}}};

rt::TableInstance& RptMemFileInstance() { return RPTMEM.instance(); }

} // namespace quorva
