/*
 * Defines the process-wide reporter and settings, and each thread's own error state, request and
 * response variables.
 */
#include "program_globals.h"

namespace quorva {

rt::ErrorReporter ProgramErrorReporter;
rt::IniSettings ProgramSettings;

thread_local std::optional<rt::ThreadErrorStatus> ThreadErrorState;
thread_local std::uint8_t ThreadRequest = 0;
thread_local std::uint8_t ThreadResponse = 0;
thread_local std::int32_t ThreadNavigationRequest = 0;

} // namespace quorva
