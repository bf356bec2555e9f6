#include "calculator/window/default_printer.h"

#include "backends/qt_printing/preview_page_renderer.h"
#include "backends/qt_printing/print_targets.h"

namespace quorva {

void InstallDefaultPrinter()
{
    rt::InstallDefaultPrinterTarget();
    // The print preview's canvas paints pages as the printer gets them.
    rt::InstallPreviewPageRenderer();
}

} // namespace quorva
