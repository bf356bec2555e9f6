#pragma once
// The program module's process-wide service objects and per-thread variables.
//
// ProgramErrorReporter and ProgramSettings live from process start to process
// end and are shared by all threads (they lock for themselves). The
// per-thread variables are thread_local: every thread has its own copy,
// given its start values by MainModuleThreadSetup (program_module.h).

#include <cstdint>
#include <optional>

#include "platform/base/error_reporter.h"
#include "platform/ini/ini_settings.h"
#include "platform/thread/thread_error_status.h"

namespace quorva {

extern rt::ErrorReporter ProgramErrorReporter;
extern rt::IniSettings ProgramSettings;

// The thread's error status: made at thread start, gone at thread end.
extern thread_local std::optional<rt::ThreadErrorStatus> ThreadErrorState;
// Request handed to the next window procedure.
extern thread_local std::uint8_t ThreadRequest;
// Response of the last window procedure.
extern thread_local std::uint8_t ThreadResponse;
// The navigation request each window controller keeps the address of.
extern thread_local std::int32_t ThreadNavigationRequest;

} // namespace quorva
