#include "backends/qt_printing/print_targets.h"

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSizeF>
#include <QString>

#include "backends/qt_printing/page_painter.h"

namespace rt {
namespace {

using report::kMilPerInch;
using report::Page;

constexpr int kPdfResolution = 1200;

bool HaveGuiApplication(std::string& error)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    error = "Printing needs the program's display to be running.";
    return false;
}

// The paper of a page: a standard size when it is one (A4 for 8268 x 11693),
// in the page's orientation, without margins.
QPageLayout LayoutFor(const Page& page)
{
    bool landscape = page.width > page.height;
    QSizeF portrait_inches = landscape ? QSizeF(page.height / double(kMilPerInch), page.width / double(kMilPerInch))
                                       : QSizeF(page.width / double(kMilPerInch), page.height / double(kMilPerInch));
    return QPageLayout(QPageSize(portrait_inches, QPageSize::Inch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Draws the pages one after the other on a device that `painter` is active
// on; `next_page` moves the device to a new sheet of the given layout.
template <class NextPage>
void PaintAll(QPainter& painter, const std::vector<Page>& pages, double dpi, NextPage next_page)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) next_page(LayoutFor(pages[i]));
        PaintPage(painter, pages[i], dpi);
    }
}

} // namespace

DefaultPrinterTarget::DefaultPrinterTarget(std::string document_name)
    : document_name_(std::move(document_name))
{
}

bool DefaultPrinterTarget::print(const std::vector<Page>& pages, std::string& error)
{
    if (pages.empty()) return true;
    if (!HaveGuiApplication(error)) return false;

    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        error = "There is no default printer: the print service (CUPS) is not running "
                "or no printer is set up as the default.";
        return false;
    }
    std::string name = info.printerName().toStdString();

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(document_name_));
    printer.setFullPage(true);
    printer.setPageLayout(LayoutFor(pages.front()));

    QPainter painter;
    if (!painter.begin(&printer)) {
        error = "The printer " + name + " cannot be used.";
        return false;
    }
    PaintAll(painter, pages, printer.resolution(), [&](const QPageLayout& layout) {
        printer.setPageLayout(layout);
        printer.newPage();
    });
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        error = "The report could not be sent to the printer " + name + ".";
        return false;
    }
    return true;
}

PdfFileTarget::PdfFileTarget(std::string path, std::string title)
    : path_(std::move(path))
    , title_(std::move(title))
{
}

bool PdfFileTarget::print(const std::vector<Page>& pages, std::string& error)
{
    if (pages.empty()) return true;
    if (!HaveGuiApplication(error)) return false;

    QPdfWriter writer(QString::fromStdString(path_));
    writer.setResolution(kPdfResolution);
    writer.setTitle(QString::fromStdString(title_));
    writer.setPageLayout(LayoutFor(pages.front()));

    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "The PDF file " + path_ + " cannot be written.";
        return false;
    }
    PaintAll(painter, pages, writer.resolution(), [&](const QPageLayout& layout) {
        writer.setPageLayout(layout);
        writer.newPage();
    });
    if (!painter.end()) {
        error = "The PDF file " + path_ + " could not be completed.";
        return false;
    }
    return true;
}

void InstallDefaultPrinterTarget()
{
    report::SetCurrentPrintTarget(std::make_shared<DefaultPrinterTarget>());
}

} // namespace rt
