#pragma once
// The program module's start and end routines, and the report module's
// thread end routine.
//
// The process frame runs them in this order:
//   MainModuleStaticSetup();          // and the other modules' static set-ups
//   RegisterProgramThreadRoutines();  // every thread, the first one included
//   rt::RunThreadStartRoutines();     // the first thread's start routines
//   ProgramMain();
//   rt::RunThreadEndRoutines();       // the first thread's end routines
//   MainModuleStaticShutdown();
// Threads started with rt::StartThread run the thread routines themselves.

namespace quorva {

// Blanks G_HEADER1, G_HEADER2 and G_TAXYEAR; constructs ProgramErrorReporter,
// then ProgramSettings.
void MainModuleStaticSetup();
// Makes the thread's ThreadErrorState; ThreadRequest, ThreadResponse and
// ThreadNavigationRequest 0; ThreadStartHook.
void MainModuleThreadSetup();
// ThreadEndHook; destroys the thread's ThreadErrorState.
void MainModuleThreadShutdown();
// Closes the thread's RptMemView when the report ran on the thread.
void ReportModuleThreadShutdown();
// Destroys ProgramSettings, then ProgramErrorReporter, then the table RPTMEM.
void MainModuleStaticShutdown();

// Registers with the runtime the routines every thread runs: binding the
// thread's report view (PrintReportBindView), MainModuleThreadSetup, and at
// the end MainModuleThreadShutdown and ReportModuleThreadShutdown.
void RegisterProgramThreadRoutines();

} // namespace quorva
