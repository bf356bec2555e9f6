// The engine's side of report_bridge.h: the only source file of this library
// that includes the report engine's headers.

#include "platform/reportui/report_bridge.h"

#include "platform/report/print_target.h"
#include "platform/report/report.h"

namespace rt {

void ReportDeleter::operator()(Report* report) const { delete report; }

void ReportOpen(Report& report) { report.open(); }
bool ReportIsOpen(const Report& report) { return report.is_open(); }
void ReportClose(Report& report) { report.close(); }
const std::vector<Page>& ReportPages(const Report& report) { return report.pages(); }
void ReportDiscardPages(Report& report) { report.discard_pages(); }

// Landscape only when the paper width strictly exceeds its height, so square paper counts as
// portrait.
bool ReportIsLandscape(const Report& report)
{
    return report.layout().paper_width > report.layout().paper_height;
}

std::size_t PageCount(const std::vector<Page>& pages) { return pages.size(); }
// at() throws std::out_of_range for an index past the end rather than reading beyond the vector.
const Page& PageAt(const std::vector<Page>& pages, std::size_t index) { return pages.at(index); }
int PageWidthMil(const Page& page) { return page.width; }
int PageHeightMil(const Page& page) { return page.height; }

bool PrintSelectedPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers, std::string& error)
{
    // Copies each chosen page in the order given, with repeats kept, so the print target receives
    // exactly the selection.
    std::vector<Page> chosen;
    chosen.reserve(page_numbers.size());
    for (int number : page_numbers) {
        // Any number outside 1..size stops the call before anything prints; e.g. 3 for two pages
        // sets "Page 3 cannot be printed: the report has 2 pages."
        if (number < 1 || number > static_cast<int>(pages.size())) {
            error = "Page " + std::to_string(number) + " cannot be printed: the report has " +
                    std::to_string(pages.size()) + (pages.size() == 1 ? " page." : " pages.");
            return false;
        }
        chosen.push_back(pages[static_cast<std::size_t>(number - 1)]);
    }
    if (chosen.empty()) return true;
    // The copies form a new page list, so the range covers all of that list rather than the
    // original page numbers.
    return PrintOnCurrentTarget(chosen, PageRange::all(chosen), error);
}

} // namespace rt
