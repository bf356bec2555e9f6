/*
 * Installs either a PDF file print target titled "Tax Details" at the given path, or the system's
 * default printer target.
 */
#include <memory>

#include "backends/qt_printing/print_targets.h"
#include "tests/report_preview/report_test_support.h"

namespace reporttest {

void InstallPdfPrintTarget(const std::string& path)
{
    // The title given here is what the PDF target receives for every job printed while it stays
    // current.
    rt::report::SetCurrentPrintTarget(std::make_shared<rt::PdfFileTarget>(path, "Tax Details"));
}

void InstallDefaultPrinter() { rt::InstallDefaultPrinterTarget(); }

} // namespace reporttest
