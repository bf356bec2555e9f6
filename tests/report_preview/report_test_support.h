#pragma once
// Helpers for tests of report windows: they record what reaches the print
// target, describe pages with plain types, and build small reports.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/report_preview/preview_renderer.h"
#include "platform/report_engine/report.h"

namespace reporttest {

// One drawing item of a page, in plain types.
struct PrintedItem {
    std::string kind; // "text", "box", "line"
    std::string name; // the control it came from
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    std::string font_name;
    int font_size = 0;
    bool bold = false;
    std::string alignment; // "left", "centre", "right"
};

struct PrintedPage {
    int width = 0;
    int height = 0;
    std::vector<PrintedItem> items;

    // Items of that control name (a band printed twice shows each twice).
    std::vector<PrintedItem> named(const std::string& name) const;
    std::size_t count(const std::string& name) const { return named(name).size(); }
    // The text of the only item of that name; throws when there is not exactly one.
    std::string text_of(const std::string& name) const;
};

PrintedPage Describe(const rt::report::Page& page);
std::vector<PrintedPage> Describe(const std::vector<rt::report::Page>& pages);

// Pages kept in a file because they could not be printed.
struct KeptFile {
    std::string path;
    std::string title;
    std::vector<PrintedPage> pages;
};

// What the recording print target received: one entry per print job.
struct PrintLog {
    std::vector<std::vector<PrintedPage>> jobs;
    std::string fail_with; // when set, every job fails with this text
    std::vector<KeptFile> kept;
};

// Makes a recording target the current print target, and a recording
// writer the place for pages it cannot print (the file stays empty), and
// returns their log.
std::shared_ptr<PrintLog> InstallRecordingPrintTarget();
// Makes a PDF file target the current print target (needs a QGuiApplication;
// in the library reportui_test_pdf).
void InstallPdfPrintTarget(const std::string& path);
// Makes the system's default printer the current print target (needs a
// QGuiApplication; in the library reportui_test_pdf).
void InstallDefaultPrinter();
// Leaves the process without a current print target, and without a place
// for pages it cannot print.
void RemovePrintTarget();

// Makes a new empty folder the current folder while it lives, then goes
// back and removes it with what it holds.
class InTemporaryFolder {
public:
    InTemporaryFolder();
    ~InTemporaryFolder();
    InTemporaryFolder(const InTemporaryFolder&) = delete;
    InTemporaryFolder& operator=(const InTemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// A small report: a page header "Rows", one detail band "?DETAIL" 1000 mil
// high whose field "?ROW" shows *row through "n-10", in a body 2500 mil high
// (two bands a page), and a page footer rule.
std::unique_ptr<rt::report::Report> MakeRowsReport(const std::int32_t* row);

// `count` pages whose detail fields show 1, 2, ... count.
std::shared_ptr<const std::vector<rt::report::Page>> MakePages(int count);

// A renderer for the preview canvas that draws each page as a white
// picture of its size at the zoom (1 pixel per 10 mil at 100 %, so A4 is
// 827 x 1169), writing each zoom it is asked for into *zooms.
rt::PreviewPageRenderer RecordingRenderer(std::shared_ptr<std::vector<int>> zooms);

} // namespace reporttest
