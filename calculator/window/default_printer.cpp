#include "calculator/window/default_printer.h"

#include "platform/printing/print_targets.h"

namespace quorva {

void InstallDefaultPrinter() { rt::InstallDefaultPrinterTarget(); }

} // namespace quorva
