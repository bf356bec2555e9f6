#include "backends/qt_printing/print_targets.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>
#include <QTimer>

#include "backends/qt_printing/cups_job.h"
#include "backends/qt_printing/page_painter.h"
#include "platform/runtime/close_down.h"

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

enum class PdfDrawing { Done, CannotStart, CannotFinish };

// Draws the pages into a PDF document on `writer`, a page of the right size
// for each.
PdfDrawing DrawPdf(QPdfWriter& writer, const std::vector<Page>& pages, const std::string& title)
{
    writer.setResolution(kPdfResolution);
    writer.setTitle(QString::fromStdString(title));
    writer.setPageLayout(LayoutFor(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return PdfDrawing::CannotStart;
    PaintAll(painter, pages, writer.resolution(), [&](const QPageLayout& layout) {
        writer.setPageLayout(layout);
        writer.newPage();
    });
    return painter.end() ? PdfDrawing::Done : PdfDrawing::CannotFinish;
}

// How often the wait for the print service looks whether the job has gone,
// the user cancelled, or the program is asked to close down.
constexpr int kLookMs = 20;

// Submits `job` on a thread of its own and waits for it. Meanwhile the
// windows keep painting; where the user may cancel, the user's input goes
// to the runtime, which says whether the user did (report::PrintCancelAsked),
// and is otherwise kept by Qt for later. A cancel ends the wait once the
// service was told, a close-down request at once, the job not printed
// either way.
bool SubmitWhileAnswering(const cups::Job& job, std::string& error)
{
    struct Exchange {
        std::atomic<bool> done{false};
        std::atomic<cups::Stop> stop{cups::Stop::No};
        bool accepted = false; // written by the worker before `done`
        std::string error;
    } exchange;
    std::thread worker([&job, &exchange] {
        exchange.accepted = cups::SubmitToDefaultPrinter(job, exchange.stop, exchange.error);
        exchange.done.store(true);
    });

    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&loop, &exchange] {
        if (exchange.done.load() || CloseDownPending()) loop.quit();
        else if (exchange.stop.load() == cups::Stop::No && report::PrintCancelAsked())
            exchange.stop.store(cups::Stop::UserCancelled);
    });
    look.start(kLookMs);
    if (!exchange.done.load())
        loop.exec(report::PrintCancelCanBeAsked() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    look.stop();
    cups::Stop no = cups::Stop::No;
    exchange.stop.compare_exchange_strong(no, cups::Stop::ProgramClosing);
    worker.join();

    if (!exchange.accepted) error = exchange.error;
    return exchange.accepted;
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

    // The printer gets the pages as a PDF document, drawn as for a PDF file.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (DrawPdf(writer, pages, document_name_) != PdfDrawing::Done) {
            error = "The pages could not be drawn for the printer.";
            return false;
        }
    }
    const QPageLayout first = LayoutFor(pages.front());
    cups::Job job;
    job.document.assign(document.constData(), static_cast<std::size_t>(document.size()));
    job.title = document_name_;
    job.media = first.pageSize().key().toStdString();
    job.landscape = first.orientation() == QPageLayout::Landscape;
    job.answer_ms = report::kPrintServiceAnswerMs;
    return SubmitWhileAnswering(job, error);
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
    switch (DrawPdf(writer, pages, title_)) {
    case PdfDrawing::Done: return true;
    case PdfDrawing::CannotStart: error = "The PDF file " + path_ + " cannot be written."; break;
    case PdfDrawing::CannotFinish: error = "The PDF file " + path_ + " could not be completed."; break;
    }
    return false;
}

void InstallDefaultPrinterTarget()
{
    report::SetCurrentPrintTarget(std::make_shared<DefaultPrinterTarget>());
    report::SetPdfFileTargetMaker([](const std::string& path, const std::string& title) {
        return std::make_unique<PdfFileTarget>(path, title);
    });
}

} // namespace rt
