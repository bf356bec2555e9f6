/*
 * Sets the report print target, either a PDF file at the given path titled "Tax Details" or the
 * default printer.
 */
#include <memory>

#include "platform/printing/print_targets.h"
#include "tests/reportui/report_test_support.h"

namespace reporttest {

void InstallPdfPrintTarget(const std::string& path)
{
    rt::report::SetCurrentPrintTarget(std::make_shared<rt::PdfFileTarget>(path, "Tax Details"));
}

void InstallDefaultPrinter() { rt::InstallDefaultPrinterTarget(); }

} // namespace reporttest
