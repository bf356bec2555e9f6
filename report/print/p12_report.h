#pragma once
// The report P12$REPORT of one run of PRINTREPORT, built on the report
// engine's side: the "Tax Details" layout with its header lines bound to
// G_HEADER1 and G_HEADER2 and its detail fields to the RPTMEM record buffer.
// Window code reaches it through platform/reportui/report_bridge.h, which
// this header uses, so it can be included next to window descriptions.

#include "platform/reportui/report_bridge.h"

namespace quorva {

// A new report of the layout P12$REPORT; nothing is printed yet.
rt::ReportPtr BuildP12Report();

// Prints the detail band ?DETAIL with the values now in the record buffer;
// false when the report is not open.
bool PrintP12DetailBand(rt::Report& report);

} // namespace quorva
