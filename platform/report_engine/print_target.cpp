/*
 * Sends report pages to a process-wide print target, or saves them as a PDF file when printing
 * fails. The current target and the PDF maker live in function-local statics behind one mutex, and
 * callers work on copies taken under that lock. PrintOrKeep picks the pages and tries the current
 * target. When that fails and the user has not cancelled, it creates a free file name and has the
 * maker write the PDF there. The cancel question is a separate slot without a lock, set by
 * PrintCancelScope and read by the printing thread.
 */
#include "platform/report_engine/print_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace rt::report {
namespace {

// Local statics are built on first use, so other files' static initialisers can call these
// functions safely; this one mutex guards both the target slot and the maker slot.
std::mutex& TargetMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<PrintTarget>& TargetSlot()
{
    static std::shared_ptr<PrintTarget> target;
    return target;
}

PdfFileTargetMaker& MakerSlot()
{
    static PdfFileTargetMaker maker;
    return maker;
}

// The cancel question of the scope that lives, and whether it was answered
// yes. Only the thread that prints uses them.
struct CancelQuestion {
    // The question to put to the user; empty when no scope is alive.
    std::function<bool()> asked;
    // Once true, it stays true until the scope ends, so the user is asked at most until they say
    // yes.
    bool cancelled = false;
};
// Not guarded by the mutex, so only the printing thread may touch it.
CancelQuestion& CancelSlot()
{
    static CancelQuestion question;
    return question;
}

// The pages numbered `page_numbers` (1-based, in that order); nullopt with
// the reason in `error` when a number is outside the pages.
std::optional<std::vector<Page>> ChosenPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers,
                                             std::string& error)
{
    // Duplicates and order are kept: {3, 1, 3} on 5 pages gives pages 3, 1, 3, and an empty list
    // gives an empty vector.
    std::vector<Page> chosen;
    chosen.reserve(page_numbers.size());
    for (int number : page_numbers) {
        if (number < 1 || number > static_cast<int>(pages.size())) {
            error = "Page " + std::to_string(number) + " cannot be printed: the report has " +
                    std::to_string(pages.size()) + (pages.size() == 1 ? " page." : " pages.");
            return std::nullopt;
        }
        chosen.push_back(pages[static_cast<std::size_t>(number - 1)]);
    }
    return chosen;
}

// Writes `pages` into a new PDF file in `folder`; the file's path, or empty
// with the reason in `error`. A file that could not be completed is removed.
std::string KeepAsPdf(const std::vector<Page>& pages, const std::string& folder, std::string_view document_name,
                      std::string& error)
{
    // The maker is copied under the lock and called after it is released, so writing a PDF never
    // holds the mutex.
    PdfFileTargetMaker maker;
    {
        std::lock_guard lock(TargetMutex());
        maker = MakerSlot();
    }
    // With no maker set, the result is an empty path and `error` is left untouched.
    if (!maker) return {};
    std::error_code ignored;
    std::filesystem::path where = folder.empty() ? std::filesystem::current_path(ignored) : std::filesystem::path(folder);
    where = std::filesystem::absolute(where, ignored);
    // Creating the empty file first reserves its name before the maker writes into it.
    std::string path = CreateFreePdfFile(where.string(), document_name, error);
    if (path.empty()) return {};
    std::unique_ptr<PrintTarget> file = maker(path, std::string(document_name));
    if (!file || !file->print(pages, error)) {
        if (!file) error = "This program cannot write PDF files.";
        // Removes the reserved file whether the maker gave no target or the print failed, so no
        // empty or half-written PDF remains.
        std::filesystem::remove(path, ignored);
        return {};
    }
    return path;
}

} // namespace

bool PrintPages(PrintTarget& target, const std::vector<Page>& pages, PageRange range, std::string& error)
{
    int count = static_cast<int>(pages.size());
    // Example: range 2 to 4 on a 3-page report is refused as "Pages 2 to 4 cannot be printed: the
    // report has 3 pages."
    if (range.first < 1 || range.last < range.first || range.last > count) {
        error = "Pages " + std::to_string(range.first) + " to " + std::to_string(range.last) +
                " cannot be printed: the report has " + std::to_string(count) +
                (count == 1 ? " page." : " pages.");
        return false;
    }
    // The whole report is passed on as it is, without copying the pages.
    if (range.first == 1 && range.last == count) return target.print(pages, error);
    // The range is 1-based and inclusive: range 2 to 3 copies the pages at indices 1 and 2.
    std::vector<Page> chosen(pages.begin() + (range.first - 1), pages.begin() + range.last);
    return target.print(chosen, error);
}

void SetCurrentPrintTarget(std::shared_ptr<PrintTarget> target)
{
    std::lock_guard lock(TargetMutex());
    TargetSlot() = std::move(target);
}

std::shared_ptr<PrintTarget> CurrentPrintTarget()
{
    std::lock_guard lock(TargetMutex());
    return TargetSlot();
}

bool PrintOnCurrentTarget(const std::vector<Page>& pages, PageRange range, std::string& error)
{
    // Holding its own shared_ptr keeps the target alive while it prints, even if another thread
    // sets a new one meanwhile.
    std::shared_ptr<PrintTarget> target = CurrentPrintTarget();
    if (!target) {
        error = "No printer is set up for this program.";
        return false;
    }
    return PrintPages(*target, pages, range, error);
}

bool PrintSelectedPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers, std::string& error)
{
    std::optional<std::vector<Page>> chosen = ChosenPages(pages, page_numbers, error);
    if (!chosen) return false;
    // An empty selection counts as printed and needs no target.
    if (chosen->empty()) return true;
    return PrintOnCurrentTarget(*chosen, PageRange::all(*chosen), error);
}

// The slot holds one question: a new scope replaces it and clears `cancelled`, and the destructor
// empties the slot.
PrintCancelScope::PrintCancelScope(std::function<bool()> asked) { CancelSlot() = {std::move(asked), false}; }

PrintCancelScope::~PrintCancelScope() { CancelSlot() = {}; }

bool PrintCancelAsked()
{
    CancelQuestion& question = CancelSlot();
    // While the answer is no, each call asks again; after a yes, the question is not called any
    // more.
    if (!question.cancelled && question.asked) question.cancelled = question.asked();
    return question.cancelled;
}

bool PrintCancelCanBeAsked() { return static_cast<bool>(CancelSlot().asked); }

void SetPdfFileTargetMaker(PdfFileTargetMaker maker)
{
    std::lock_guard lock(TargetMutex());
    MakerSlot() = std::move(maker);
}

PrintOutcome PrintOrKeep(const std::vector<Page>& pages, const std::vector<int>& page_numbers,
                         std::string_view document_name, const std::string& folder)
{
    PrintOutcome outcome;
    std::optional<std::vector<Page>> chosen = ChosenPages(pages, page_numbers, outcome.error);
    if (!chosen) return outcome;
    // Printing nothing, or printing without error, both count as printed, and no PDF is made.
    if (chosen->empty() || PrintOnCurrentTarget(*chosen, PageRange::all(*chosen), outcome.error)) {
        outcome.printed = true;
        return outcome;
    }
    // After a failed print the user is asked first; a cancel skips the PDF and leaves kept_in
    // empty.
    outcome.cancelled = PrintCancelAsked();
    // PDF errors go to keep_error, so the print error stays in `error`.
    if (!outcome.cancelled) outcome.kept_in = KeepAsPdf(*chosen, folder, document_name, outcome.keep_error);
    return outcome;
}

std::string CreateFreePdfFile(const std::string& folder, std::string_view document_name, std::string& error)
{
    // A '/' would name a subfolder, so each '/' becomes '-'.
    std::string name(document_name.empty() ? std::string_view("Report") : document_name);
    for (char& c : name)
        if (c == '/') c = '-';
    const std::filesystem::path where(folder);
    constexpr int kMostNumbers = 9999;
    // Tries "Report.pdf", then "Report (2).pdf", and so on up to "Report (9999).pdf".
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::string file = name + (number == 1 ? "" : " (" + std::to_string(number) + ")") + ".pdf";
        const std::string path = (where / file).string();
        // O_EXCL: an existing file is never opened, even one made meanwhile.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name that already exists moves on to the next number; any other error, such as a
        // missing folder or no permission, stops at once.
        if (errno != EEXIST) {
            error = "The file " + path + " cannot be made: " + std::strerror(errno) + ".";
            return {};
        }
    }
    error = "The folder " + folder + " already holds " + std::to_string(kMostNumbers) + " files named " + name +
            ".pdf.";
    return {};
}

} // namespace rt::report
