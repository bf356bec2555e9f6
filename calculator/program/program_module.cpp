/*
 * Sets up and tears down the program's process-wide and per-thread state. Static set-up blanks the
 * header globals and builds the error reporter and settings, and static shutdown undoes these in
 * reverse and destroys the report table RPTMEM. Registration gives each thread three routine
 * pairs.
 */
#include "program_module.h"

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace quorva {

void MainModuleStaticSetup()
{
    G_HEADER1.fill_blanks();
    G_HEADER2.fill_blanks();
    G_TAXYEAR.fill_blanks();
    ProgramErrorReporter = rt::ErrorReporter();
    rt::IniSettingsConstruct(ProgramSettings);
}

void MainModuleThreadSetup()
{
    ThreadErrorState.emplace();
    ThreadRequest = 0;
    ThreadResponse = 0;
    ThreadNavigationRequest = 0;
    ThreadStartHook();
}

void MainModuleThreadShutdown()
{
    ThreadEndHook();
    ThreadErrorState.reset();
}

void ReportModuleThreadShutdown()
{
    // RptMemView is closed only on threads where the print report marked it used.
    if (PrintReportViewUsed) rt::FileClose(RptMemView);
}

void MainModuleStaticShutdown()
{
    rt::IniSettingsDestruct(ProgramSettings);
    ProgramErrorReporter = rt::ErrorReporter();
    rt::FileDestroy(RPTMEM);
}

void RegisterProgramThreadRoutines()
{
    rt::RegisterThreadRoutines(PrintReportBindView, nullptr);
    rt::RegisterThreadRoutines(MainModuleThreadSetup, MainModuleThreadShutdown);
    rt::RegisterThreadRoutines(nullptr, ReportModuleThreadShutdown);
}

} // namespace quorva
