#pragma once
// Where printed pages go. A print target receives finished pages and puts
// them on paper or into a file; the pages are never laid out again, so what
// is printed is exactly what was previewed.
//
// The process has one current print target. The display layer installs the
// system's default printer (rt::InstallDefaultPrinterTarget in
// backends/qt_printing); a developer tool or a test can put a PDF file target in
// its place. Without any target, printing fails with a clear error text.

#include <memory>
#include <string>
#include <vector>

#include "platform/report_engine/report_types.h"

namespace rt::report {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Prints every page, in order. An empty list prints nothing and succeeds.
    // On failure returns false and says why in `error`; never asks the user.
    virtual bool print(const std::vector<Page>& pages, std::string& error) = 0;
};

// Pages `first` to `last`, counted from 1, both included.
struct PageRange {
    int first = 1;
    int last = 1;
    static PageRange all(const std::vector<Page>& pages) { return {1, static_cast<int>(pages.size())}; }
    static PageRange single(int page) { return {page, page}; }
};

// Prints only the pages in `range` on `target`; a range that is empty or
// reaches beyond the pages fails without printing anything.
bool PrintPages(PrintTarget& target, const std::vector<Page>& pages, PageRange range, std::string& error);

void SetCurrentPrintTarget(std::shared_ptr<PrintTarget> target);
// The current target; null when none has been installed.
std::shared_ptr<PrintTarget> CurrentPrintTarget();

// PrintPages on the current target; fails when there is none.
bool PrintOnCurrentTarget(const std::vector<Page>& pages, PageRange range, std::string& error);

// Prints the pages numbered `page_numbers` (1-based, in that order) on the
// current print target. False with the reason in `error` when a number is
// outside the pages or printing fails; an empty selection prints nothing.
bool PrintSelectedPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers, std::string& error);

} // namespace rt::report
