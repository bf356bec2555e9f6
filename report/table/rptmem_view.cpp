#include "rptmem_view.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "report/table/rptmem.h"

namespace quorva {

namespace {

// The fields the report shows (QV_RPTMEM_REPORT_FIELDS, 4 to 21) in
// alphabetical order: AGE, BONUS, COMMISSION, DEDUCTIONS, FRINGEBENEFITS,
// MEDICAL, NETINCOME, OVERTIME, PAYE, PENSION, PERIOD, RETIREMENT, SALARY,
// TAXABLEINCOME, TAXCREDIT, TRAVEL, UIF, VEHICLE.
std::vector<int> ReportFieldsByName()
{
    std::vector<std::string_view> names = {QV_RPTMEM_REPORT_FIELDS(QV_RPTMEM_TABLE_NAME)};
    std::sort(names.begin(), names.end());
    std::vector<int> numbers;
    for (std::string_view name : names) {
        const auto* field = std::find(std::begin(kRptMemFieldNames), std::end(kRptMemFieldNames), name);
        numbers.push_back(static_cast<int>(field - std::begin(kRptMemFieldNames)) + 1);
    }
    return numbers;
}

} // namespace

const std::vector<int> RptMemViewFields = ReportFieldsByName();

thread_local rt::View RptMemView{RPTMEM, RptMemViewFields};
thread_local std::uint8_t PrintReportViewUsed = 0;

void PrintReportBindView() { RptMemView.bind(RptMemFileInstance()); }

} // namespace quorva
