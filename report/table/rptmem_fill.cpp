/*
 * Copies one calculator column into a report record and words the age band and period for the
 * report.
 */
#include "report/table/rptmem_fill.h"

namespace quorva {

void FillRptMemRecord(RptMemRecord& record, const IncomeCalcVariables& v, int column)
{
    // column must be a valid index of the calculator's per-column arrays; it selects the year,
    // taxable income, PAYE, UIF, credit and net income.
    const auto k = static_cast<std::size_t>(column);
    const CalculatorInputs& in = v.inputs;
    record.TAXYEAR = v.L_TAXYEARS[k];
    record.AGE = AgeText(v.L_AGERANGE);
    record.PERIOD = PeriodText(v.L_PERIODTYPE.view()[0], v.L_PERIODCALC);
    record.SALARY = in.L_MONTHLYSALARY;
    record.COMMISSION = in.L_OTHERTAXABLE;
    record.OVERTIME = in.L_OVERTIME;
    record.FRINGEBENEFITS = in.L_FRINGEBENEFITS;
    record.BONUS = in.L_ALLOTHER;
    record.TRAVEL = in.L_ALLTRAVEL;
    record.VEHICLE = in.L_PROVIDEDVEHICLE;
    record.PENSION = in.L_CONTRPENSION;
    record.RETIREMENT = in.L_CONTRRETIREMENT;
    record.MEDICAL = in.L_CONTRMEDEMPE;
    record.DEDUCTIONS = v.L_ALLDEDUCTIONS;
    record.TAXABLEINCOME = v.L_TAXABLEINCOME[k];
    // The monthly PAYE arrives as a double and is converted with Money13::from_double.
    record.PAYE = rt::Money13::from_double(v.TAX_CALC_PAYABLE_MONTHLY[k]);
    record.UIF = v.L_UIF[k];
    record.TAXCREDIT = v.L_TAXCREDITPERIOD[k];
    record.NETINCOME = v.L_NETTCASHINCOME[k];
}

std::string PeriodText(char periodType, int times)
{
    // An annual period ignores times: ('A', 3) still gives "1 Year".
    if (periodType == 'A') return "1 Year";
    const bool one = times == 1;
    const char* unit = nullptr;
    switch (periodType) {
    case 'D': unit = one ? " Day" : " Days"; break;
    case 'W': unit = one ? " Week" : " Weeks"; break;
    // Any type other than 'A', 'D' or 'W' counts as months; only times == 1 is singular, so ('W',
    // 2) gives "2 Weeks" and ('M', 0) gives "0 Months".
    default: unit = one ? " Month" : " Months"; break;
    }
    return std::to_string(times) + unit;
}

std::string_view AgeText(int ageRange)
{
    switch (ageRange) {
    case 1: return "Under 65";
    case 2: return "Over 65";
    // Every range other than 1 and 2, including 0, reads as "Over 75".
    default: return "Over 75";
    }
}

} // namespace quorva
