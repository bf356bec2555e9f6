// Prints the sample page on the system's default printer, with the given
// word as its second header line so the printed copy can be recognised.
// Exit status 0 when the printer accepted the job; 1 when the page was not
// printed (no print service, no answer, no default printer, a refused job),
// with the reason on standard error.

#include <cstdio>
#include <string>

#include <QGuiApplication>

#include "backends/qt_printing/print_targets.h"
#include "tests/printing/sample_report.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORD\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    sample::Values values;
    values.header1 = "Printed through CUPS";
    values.header2 = argv[1];
    values.salary = rt::Money13::from_units(123456789);
    values.paye = rt::Money13::from_units(-1234550);

    rt::InstallDefaultPrinterTarget();
    std::vector<rt::report::Page> pages = sample::Pages(values);
    std::string error;
    if (!rt::report::PrintOnCurrentTarget(pages, rt::report::PageRange::all(pages), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
