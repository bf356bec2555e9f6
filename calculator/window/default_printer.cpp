#include "calculator/window/default_printer.h"

#include "platform/printing/preview_page_renderer.h"
#include "platform/printing/print_targets.h"

namespace quorva {

void InstallDefaultPrinter()
{
    rt::InstallDefaultPrinterTarget();
    // The print preview's canvas paints pages as the printer gets them.
    rt::InstallPreviewPageRenderer();
}

} // namespace quorva
