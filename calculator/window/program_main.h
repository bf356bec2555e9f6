#pragma once
// The program's main routine and the process frame around it.
//
// ProgramMain prepares the error reporter, opens the INI file ".\Quorva.INI"
// in the current directory, creates the report table's managers for the
// first thread, runs the calculator until it is closed and closes the INI
// file. It reads no command line and examines no result.
//
// RunProgram is what a process does around it: the modules' start routines,
// the first thread's start routines, ProgramMain, the first thread's end
// routines and the modules' end routines. The display backend must be
// installed before (rt::SetBackend, or a backend that installs itself).
// SIGTERM, SIGHUP and SIGINT close the open windows (EVENT_CloseDown) so that
// the run ends as when the user closes them, the INI file written; a second
// such signal ends the process at once.

#include <cstdint>
#include <string_view>

namespace quorva {

inline constexpr std::string_view kIniFileName = ".\\Quorva.INI";

void ProgramMain();

// Returns the calculator's response as ProgramMain left it in the first
// thread's ThreadResponse: 1 closed with its Close button, 2 through the
// close box.
std::uint8_t RunProgram();

} // namespace quorva
