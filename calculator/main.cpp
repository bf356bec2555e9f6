// The program: starts the display backend and runs the process frame around
// ProgramMain (module and thread start routines, the calculator, the end
// routines). The command line is not read; Qt may take its own options.

#include "calculator/window/program_main.h"

#if QV_WITH_QT_BACKEND
#include "calculator/window/default_printer.h"
#include "backends/qt/qt_backend.h"
#else
#include <cstdio>
#endif

int main(int argc, char** argv)
{
#if QV_WITH_QT_BACKEND
    rt::QtBackend display(argc, argv);
    display.set_application_id(QV_APP_ID);
    quorva::InstallDefaultPrinter();
    quorva::RunProgram();
    return 0;
#else
    (void)argc;
    (void)argv;
    std::fputs("This build has no display backend; configure with QV_WITH_QT=ON.\n", stderr);
    return 1;
#endif
}
