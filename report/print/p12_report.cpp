/*
 * Builds the P12$REPORT layout over the shared RPTMEM record buffer and prints its detail band on
 * request.
 */
#include "report/print/p12_report.h"

#include "platform/report/report.h"
#include "report/print/report_layout.h"
#include "report/table/rptmem.h"

namespace quorva {

rt::ReportPtr BuildP12Report() { return rt::ReportPtr(new rt::Report(P12_REPORT(RptMemSourcesOf(RptMemBuffer)))); }

bool PrintP12DetailBand(rt::Report& report) { return rt::ReportPrintBand(report, kDetailBand); }

} // namespace quorva
