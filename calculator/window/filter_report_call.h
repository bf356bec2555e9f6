#pragma once
// The report filter procedure that Print runs. When the program is built
// without the report filter, a stand-in that prints nothing takes its place
// (filter_report_stand_in.cpp).

#if QV_HAVE_REPORT_FILTER
#include "report/filter/filter_report.h"
#else
namespace quorva {
void FILTERREPORT();
}
#endif
