#pragma once
// The report record of one tax-year column of the calculator: what Print
// copies into RPTMEM for each column. A field added to the report's record
// (rptmem_fields.h) that the calculator fills gets its line here.

#include <string>
#include <string_view>

#include "common/calculator_variables.h"
#include "report/table/rptmem.h"

namespace quorva {

// Fills `record` from column `column` (0 = the newest year) of the
// calculator's variables: the column's tax year, the age band and period
// as the report words them, the ten entered amounts, the allowable
// deductions and the column's figures (PAYE stored to cents, the nett cash
// income as the net income). DESCRIPTION1 and DESCRIPTION2 are left as
// they are.
void FillRptMemRecord(RptMemRecord& record, const IncomeCalcVariables& v, int column);

// The report's text for a period: "1 Month", "2 Weeks", "365 Days", "1 Year".
std::string PeriodText(char periodType, int times);

// The report's text for an age band: "Under 65", "Over 65", "Over 75".
std::string_view AgeText(int ageRange);

} // namespace quorva
