#pragma once
// Makes the system's default printer the program's print target, and lets
// the print preview draw its pages with the same painter. Kept in a unit of
// its own: it needs only the printing layer, not the window runtime.

namespace quorva {

void InstallDefaultPrinter();

} // namespace quorva
