#include "rptmem_view.h"

#include "report/table/rptmem.h"

namespace quorva {

// AGE, BONUS, COMMISSION, DEDUCTIONS, FRINGEBENEFITS, MEDICAL, NETINCOME,
// OVERTIME, PAYE, PENSION, PERIOD, RETIREMENT, SALARY, TAXABLEINCOME,
// TAXCREDIT, TRAVEL, UIF, VEHICLE.
const std::vector<int> RptMemViewFields{4, 10, 7, 17, 9, 15, 21, 8, 18, 13, 5, 14, 6, 16, 20, 11, 19, 12};

thread_local rt::View RptMemView{RPTMEM, RptMemViewFields};
thread_local std::uint8_t PrintReportViewUsed = 0;

void PrintReportBindView() { RptMemView.bind(RptMemFileInstance()); }

} // namespace quorva
