#pragma once
// The report engine as seen from code that also uses the window runtime.
//
// The engine's data types (platform/report/report_types.h) and the runtime's
// window descriptions (platform/runtime/description.h) both name types Rect,
// Color, Font, Alignment and ControlKind in namespace rt, so one source file
// cannot include both. Window code (report procedures, the previewer)
// includes this header instead: it names the engine's Report and Page
// without defining them and offers the few operations window code needs.
// Only source files on the engine's side include report.h.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Report;
struct Page;

// Owns a report built on the engine's side.
struct ReportDeleter {
    void operator()(Report* report) const;
};
using ReportPtr = std::unique_ptr<Report, ReportDeleter>;

// Report::open, is_open, close, pages, discard_pages.
void ReportOpen(Report& report);
bool ReportIsOpen(const Report& report);
void ReportClose(Report& report);
const std::vector<Page>& ReportPages(const Report& report);
void ReportDiscardPages(Report& report);
// True when the report's paper is wider than it is high.
bool ReportIsLandscape(const Report& report);
// Prints a detail band of an open report (declared in report.h too).
bool ReportPrintBand(Report& report, std::string_view band_name);

// Pages of a page list.
std::size_t PageCount(const std::vector<Page>& pages);
const Page& PageAt(const std::vector<Page>& pages, std::size_t index); // 0-based
int PageWidthMil(const Page& page);
int PageHeightMil(const Page& page);

// Prints the pages numbered `page_numbers` (1-based, in that order) on the
// current print target. False with the reason in `error` when a number is
// outside the pages or printing fails; an empty selection prints nothing.
bool PrintSelectedPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers, std::string& error);

} // namespace rt
