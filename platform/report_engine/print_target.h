#pragma once
// Where printed pages go. A print target receives finished pages and puts
// them on paper or into a file; the pages are never laid out again, so what
// is printed is exactly what was previewed.
//
// The process has one current print target. The display layer installs the
// system's default printer (rt::InstallDefaultPrinterTarget in
// backends/qt_printing); a developer tool or a test can put a PDF file target in
// its place. Without any target, printing fails with a clear error text.
//
// When the printer cannot take the pages (no print service, no answer from
// it, no default printer, a job the printer refuses, a submission that
// fails), the pages are not lost: PrintOrKeep writes them, exactly as they
// were to be printed, into a PDF file named after the report in the current
// folder, "Tax Details 2024.pdf" (never over an existing file: "Tax Details
// 2024 (2).pdf", "(3)"...), and says why nothing was printed and where the
// pages are. The display layer installs the PDF writer for this
// (SetPdfFileTargetMaker) along with the printer.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report_engine/report_types.h"

namespace rt::report {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Prints every page, in order. An empty list prints nothing and succeeds.
    // On failure returns false and says why in `error`; never asks the user.
    //
    // A target that talks to a print service waits for it at most
    // kPrintServiceAnswerMs at each step (finding the default printer,
    // handing over the job); past that the pages count as not printed. While
    // it waits, the program's windows keep painting, and a close-down request
    // (rt::CloseDownPending) ends the wait at once, the pages not printed.
    // It also asks PrintCancelAsked now and then, and when the user cancelled
    // it ends the wait, withdraws a job the service already holds (waiting
    // for that too at most kPrintServiceAnswerMs) and fails.
    virtual bool print(const std::vector<Page>& pages, std::string& error) = 0;
};

// --- Cancelling while a print service is waited for

// While it lives, PrintCancelAsked asks `asked` whether the user cancelled
// printing (the window that stands while the pages are printed passes on
// the user's input and says whether its Cancel was chosen). One at a time;
// the thread that prints makes it.
class PrintCancelScope {
public:
    explicit PrintCancelScope(std::function<bool()> asked);
    ~PrintCancelScope();
    PrintCancelScope(const PrintCancelScope&) = delete;
    PrintCancelScope& operator=(const PrintCancelScope&) = delete;
};

// True once the user cancelled printing during the scope that lives; false
// when none lives.
bool PrintCancelAsked();
// True while a scope lives: a target that waits then lets the user's input
// through (to the runtime, which answers PrintCancelAsked); otherwise it
// holds that input until the wait is over.
bool PrintCancelCanBeAsked();

// How long a print target waits for an answer of the print service, at each
// step, before it gives up.
inline constexpr int kPrintServiceAnswerMs = 5000;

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

// --- Keeping pages that could not be printed

// Makes a target that writes pages into the PDF file `path` (replacing it)
// with the document title `title`.
using PdfFileTargetMaker =
    std::function<std::unique_ptr<PrintTarget>(const std::string& path, const std::string& title)>;
// Installs the maker PrintOrKeep uses; an empty one: pages that could not be
// printed are not kept.
void SetPdfFileTargetMaker(PdfFileTargetMaker maker);

struct PrintOutcome {
    bool printed = false;
    bool cancelled = false;  // the user cancelled: not printed, and not kept either
    std::string error;       // why the pages were not printed
    std::string kept_in;     // the PDF file (absolute path) that holds them instead; empty: none
    std::string keep_error;  // why no such file could be written; empty when kept or when there is no maker
};

// PrintSelectedPages; when the pages exist but the current target cannot
// print them (or there is none), they are written into a new PDF file in
// `folder` (empty: the current folder) named after `document_name`, unless
// the user cancelled the printing (PrintCancelAsked).
// An empty selection prints nothing and counts as printed.
PrintOutcome PrintOrKeep(const std::vector<Page>& pages, const std::vector<int>& page_numbers,
                         std::string_view document_name, const std::string& folder = {});

// Creates the empty file "NAME.pdf" in `folder`, or when that name is taken
// "NAME (2).pdf", "NAME (3).pdf" and so on, never opening an existing file,
// and returns its path. NAME is `document_name` with '/' made '-' ("Report"
// when empty). Empty with the reason in `error` when no file can be made.
std::string CreateFreePdfFile(const std::string& folder, std::string_view document_name, std::string& error);

} // namespace rt::report
