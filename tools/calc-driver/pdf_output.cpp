/*
 * Sets up PDF output for a run: an application object for painting when none exists, the Qt
 * printer and preview hooks, and a PDF file as the print target.
 */
#include "tools/calc-driver/pdf_output.h"

#include <QGuiApplication>

#include "backends/qt_printing/preview_page_renderer.h"
#include "backends/qt_printing/print_targets.h"
#include "platform/report_engine/print_target.h"

namespace calcdriver {

std::shared_ptr<void> MakeGuiApplication(int& argc, char** argv)
{
    // Null when an application already exists, so the caller then owns nothing.
    if (QCoreApplication::instance()) return nullptr;
    return std::make_shared<QGuiApplication>(argc, argv);
}

void UseQtPrinting()
{
    rt::InstallDefaultPrinterTarget();
    rt::InstallPreviewPageRenderer();
}

void UsePdfPrintTarget(const std::string& path)
{
    rt::report::SetCurrentPrintTarget(std::make_shared<rt::PdfFileTarget>(path, "Tax Details"));
}

} // namespace calcdriver
