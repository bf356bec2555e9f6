#pragma once
// The report's per-thread view over RPTMEM. It projects the 18 fields AGE
// to NETINCOME (RptMemViewFields) and reads in insertion order; every read
// fills the whole record buffer, TAXYEAR included.

#include <cstdint>
#include <vector>

#include "platform/table/view.h"

namespace quorva {

// The projected field numbers, in the order the report lists them
// (alphabetical by field name).
extern const std::vector<int> RptMemViewFields;

extern thread_local rt::View RptMemView;
// 1 once the report has run on this thread.
extern thread_local std::uint8_t PrintReportViewUsed;

// Binds the calling thread's RptMemView to the thread's RPTMEM instance; run
// when the thread's copy of the per-thread data is made (a thread start
// routine).
void PrintReportBindView();

} // namespace quorva
