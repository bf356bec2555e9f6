/*
 * Two nested frames in a fixed order. The outer one brings the process and the first thread up and
 * down around the inner one, and the inner one keeps the settings file open exactly while the
 * calculator runs.
 */
#include "calculator/window/program_main.h"

#include "common/program/program_globals.h"
#include "calculator/program/program_module.h"
#include "calculator/window/income_calc_window.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/close_down.h"
#include "platform/runtime/runtime.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem_managers.h"

namespace quorva {

namespace {
constexpr int kIniFile = 0;    // NVTYPE: an INI file, not registry storage
constexpr int kNoExtraData = 0; // EXTRADATA
} // namespace

void ProgramMain()
{
    ProgramErrorReporter.setup();
    rt::InstallMessageBoxSink(ProgramErrorReporter);
    rt::IniSettingsOpen(ProgramSettings, kIniFile, kNoExtraData, kIniFileName);
    DictionarySetup();
    INCOMECALC();
    rt::IniSettingsClose(ProgramSettings);
}

std::uint8_t RunProgram()
{
    rt::InstallCloseDownSignals();
    MainModuleStaticSetup();
    RegisterProgramThreadRoutines();
    rt::RunThreadStartRoutines();
    ProgramMain();
    // Copied before the thread end routines run, so the value returned is the one ProgramMain left
    // in this thread.
    const std::uint8_t response = ThreadResponse;
    rt::RunThreadEndRoutines();
    MainModuleStaticShutdown();
    return response;
}

} // namespace quorva
