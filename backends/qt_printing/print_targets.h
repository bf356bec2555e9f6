#pragma once
// The two real print targets: the system's default printer (Qt printing over
// CUPS) and a PDF file. Both draw the pages they are given with PaintPage and
// never show a dialog; a failure comes back as an error text.

#include <string>
#include <vector>

#include "platform/report_engine/print_target.h"

namespace rt {

// Prints on the system's default printer: the pages go as a PDF document
// (1200 dpi, A4 or the page's own size, full page, no margins) to the CUPS
// print service, whose answer is checked. Fails with a clear text when there
// is no print service, it does not answer within
// report::kPrintServiceAnswerMs, there is no default printer, or the printer
// refuses the job or does not get it whole. The windows keep painting while
// it waits, and a close-down request ends the wait (see PrintTarget).
// Needs a running QGuiApplication.
class DefaultPrinterTarget : public report::PrintTarget {
public:
    explicit DefaultPrinterTarget(std::string document_name = "Report");
    bool print(const std::vector<report::Page>& pages, std::string& error) override;

private:
    std::string document_name_;
};

// Writes the pages into a PDF file (replacing it) at 1200 dpi. An empty page
// list writes no file. Needs a running QGuiApplication.
class PdfFileTarget : public report::PrintTarget {
public:
    explicit PdfFileTarget(std::string path, std::string title = "Report");
    bool print(const std::vector<report::Page>& pages, std::string& error) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string title_;
};

// Makes the default printer the process's current print target, and PDF
// files the place for pages it cannot print (report::PrintOrKeep).
void InstallDefaultPrinterTarget();

} // namespace rt
