// Temporary stand-in for the report filter window, linked only while the
// program is built without it: Print then fills the report table and ends
// as if the filter window had been cancelled.
#include "calculator/window/filter_report_call.h"

#include "calculator/program/program_globals.h"

namespace quorva {

void FILTERREPORT()
{
    ThreadResponse = 2;
}

} // namespace quorva
