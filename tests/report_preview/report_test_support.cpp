/*
 * Test support for report windows. Two print targets write what they receive into one shared
 * PrintLog. Describe turns engine pages into plain PrintedPage values that tests can compare field
 * by field. Small builders make a rows report, its finished pages and a preview renderer that
 * records zooms. InstallRecordingPrintTarget must run before the code under test prints, and
 * RemovePrintTarget puts the process back to having no target. InTemporaryFolder switches the
 * process's current folder for its lifetime.
 */
#include "tests/report_preview/report_test_support.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/report_engine/field_binding.h"
#include "platform/report_engine/print_target.h"
#include "platform/report_engine/report.h"

namespace reporttest {
namespace {

using namespace rt::report;

// Becomes the current print target. A non-empty fail_with makes every job fail with that text and
// log nothing; otherwise each job adds one entry to jobs.
class RecordingTarget : public PrintTarget {
public:
    explicit RecordingTarget(std::shared_ptr<PrintLog> log) : log_(std::move(log)) {}
    bool print(const std::vector<Page>& pages, std::string& error) override
    {
        // fail_with is read at each call, so a test can switch failure on or off between jobs.
        if (!log_->fail_with.empty()) {
            error = log_->fail_with;
            return false;
        }
        log_->jobs.push_back(Describe(pages));
        return true;
    }

private:
    std::shared_ptr<PrintLog> log_;
};

// Made by the PDF file maker for pages that cannot be printed. It writes no file: it records path,
// title and pages in kept, never fails and leaves error untouched.
class KeepingTarget : public PrintTarget {
public:
    KeepingTarget(std::shared_ptr<PrintLog> log, std::string path, std::string title)
        : log_(std::move(log)), path_(std::move(path)), title_(std::move(title))
    {
    }
    bool print(const std::vector<Page>& pages, std::string& /*error*/) override
    {
        log_->kept.push_back({path_, title_, Describe(pages)});
        return true;
    }

private:
    std::shared_ptr<PrintLog> log_;
    std::string path_;
    std::string title_;
};

// The names match those listed for PrintedItem::kind; "?" covers any value outside the switch.
const char* KindName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Text: return "text";
    case DrawKind::Box: return "box";
    case DrawKind::Line: return "line";
    }
    return "?";
}

// Center is spelled "centre", and tests compare against that spelling.
const char* AlignmentName(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left: return "left";
    case Alignment::Center: return "centre";
    case Alignment::Right: return "right";
    }
    return "?";
}

} // namespace

// A linear scan that keeps page order and copies each match, so a band printed twice gives two
// entries.
std::vector<PrintedItem> PrintedPage::named(const std::string& name) const
{
    std::vector<PrintedItem> found;
    for (const PrintedItem& item : items)
        if (item.name == name) found.push_back(item);
    return found;
}

// Throwing instead of picking one catches missing or repeated controls, for example "0 items named
// ?X" or "2 items named ?X".
std::string PrintedPage::text_of(const std::string& name) const
{
    std::vector<PrintedItem> found = named(name);
    if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " items named " + name);
    return found.front().text;
}

PrintedPage Describe(const Page& page)
{
    PrintedPage out;
    out.width = page.width;
    out.height = page.height;
    for (const DrawItem& item : page.items) {
        // Brace initialisation is positional, so this order must follow PrintedItem's members:
        // kind, name, text, x, y, width, height, font name, size, bold, alignment.
        out.items.push_back({KindName(item.kind), item.name, item.text, item.rect.x, item.rect.y, item.rect.width,
                             item.rect.height, item.font.name, item.font.size, item.font.bold(),
                             AlignmentName(item.alignment)});
    }
    return out;
}

std::vector<PrintedPage> Describe(const std::vector<Page>& pages)
{
    std::vector<PrintedPage> out;
    for (const Page& page : pages) out.push_back(Describe(page));
    return out;
}

// The target and the maker capture the same log, so printed jobs and kept files land in one
// PrintLog, which stays alive while either is installed.
std::shared_ptr<PrintLog> InstallRecordingPrintTarget()
{
    auto log = std::make_shared<PrintLog>();
    SetCurrentPrintTarget(std::make_shared<RecordingTarget>(log));
    SetPdfFileTargetMaker([log](const std::string& path, const std::string& title) {
        return std::make_unique<KeepingTarget>(log, path, title);
    });
    return log;
}

void RemovePrintTarget()
{
    SetCurrentPrintTarget(nullptr);
    SetPdfFileTargetMaker(nullptr);
}

// The previous folder is read first so the destructor can return to it.
InTemporaryFolder::InTemporaryFolder()
{
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "report-test.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in the string's buffer. If it fails, the constructor
    // throws before changing folder, and the destructor never runs.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

// The error_code overloads keep the destructor from throwing. It leaves the folder before removing
// it.
InTemporaryFolder::~InTemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// The field is bound to the pointer, not the value, so each print_band reads *row at that moment;
// row must outlive the report.
std::unique_ptr<Report> MakeRowsReport(const std::int32_t* row)
{
    ReportLayout layout;
    layout.name = "ROWS";
    layout.body = {500, 1000, 7000, 2500};
    layout.page_header = Band{"?HEADER", BandKind::PageHeader, {500, 300, 7000, 500}, {}};
    layout.page_header->controls.push_back(TextControl("?TITLE", {0, 0, 7000, kAutoSize}, "Rows"));
    Band detail{"?DETAIL", BandKind::Detail, {0, 0, 7000, 1000}, {}};
    detail.controls.push_back(TextControl("?LABEL", {0, 0, 1000, kAutoSize}, "Row"));
    detail.controls.push_back(
        FieldControl("?ROW", {1000, 0, 1000, kAutoSize}, "n-10", BindField(row), Alignment::Right));
    layout.details.push_back(detail);
    layout.page_footer = Band{"?FOOTER", BandKind::PageFooter, {500, 10000, 7000, 200}, {}};
    layout.page_footer->controls.push_back(LineControl("?RULE", {0, 100, 7000, 0}));
    return std::make_unique<Report>(std::move(layout));
}

// One detail band and one end_page per pass give one page per row, showing 1 to count. The pages
// are copied out before the report and row go away.
std::shared_ptr<const std::vector<Page>> MakePages(int count)
{
    std::int32_t row = 0;
    std::unique_ptr<Report> report = MakeRowsReport(&row);
    report->open();
    for (row = 1; row <= count; ++row) {
        report->print_band("?DETAIL");
        report->end_page();
    }
    report->close();
    return std::make_shared<const std::vector<Page>>(report->pages());
}

rt::PreviewPageRenderer RecordingRenderer(std::shared_ptr<std::vector<int>> zooms)
{
    return [zooms](const Page& page, int zoom_percent) -> std::optional<rt::Image> {
        zooms->push_back(zoom_percent);
        rt::Image image;
        // Integer arithmetic truncates: a page 8270 wide at zoom 100 gives 8270 * 100 / 1000 = 827
        // pixels.
        image.width = page.width * zoom_percent / 1000;
        image.height = page.height * zoom_percent / 1000;
        // Four bytes per pixel, all 255, give an opaque white picture.
        image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
        return image;
    };
}

} // namespace reporttest
