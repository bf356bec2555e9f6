#include "platform/report_engine/print_target.h"

#include <mutex>
#include <utility>

namespace rt::report {
namespace {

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

} // namespace

bool PrintPages(PrintTarget& target, const std::vector<Page>& pages, PageRange range, std::string& error)
{
    int count = static_cast<int>(pages.size());
    if (range.first < 1 || range.last < range.first || range.last > count) {
        error = "Pages " + std::to_string(range.first) + " to " + std::to_string(range.last) +
                " cannot be printed: the report has " + std::to_string(count) +
                (count == 1 ? " page." : " pages.");
        return false;
    }
    if (range.first == 1 && range.last == count) return target.print(pages, error);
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
    std::shared_ptr<PrintTarget> target = CurrentPrintTarget();
    if (!target) {
        error = "No printer is set up for this program.";
        return false;
    }
    return PrintPages(*target, pages, range, error);
}

bool PrintSelectedPages(const std::vector<Page>& pages, const std::vector<int>& page_numbers, std::string& error)
{
    std::vector<Page> chosen;
    chosen.reserve(page_numbers.size());
    for (int number : page_numbers) {
        if (number < 1 || number > static_cast<int>(pages.size())) {
            error = "Page " + std::to_string(number) + " cannot be printed: the report has " +
                    std::to_string(pages.size()) + (pages.size() == 1 ? " page." : " pages.");
            return false;
        }
        chosen.push_back(pages[static_cast<std::size_t>(number - 1)]);
    }
    if (chosen.empty()) return true;
    return PrintOnCurrentTarget(chosen, PageRange::all(chosen), error);
}

} // namespace rt::report
