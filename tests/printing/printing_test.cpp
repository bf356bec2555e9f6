// Drawing and printing report pages with Qt: the preview image, PDF files
// read back with poppler's tools, and the default printer when there is no
// print service or it does not answer.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "backends/qt_printing/page_painter.h"
#include "backends/qt_printing/print_targets.h"
#include "common/globals.h"
#include "platform/runtime/close_down.h"
#include "platform/runtime/runtime.h"
#include "report/print/report_layout.h"
#include "tests/printing/sample_report.h"
#include "tests/report_engine/tax_details_record.h"

namespace {

using namespace rt::report;

sample::Values SampleValues()
{
    // One set of values shared by the page tests. from_units takes hundredths, so 123456789 units
    // is the "1,234,567.89" the PDF test looks for.
    sample::Values v;
    v.header1 = "Payroll Summary";
    v.header2 = "March, J. Doe";
    v.salary = rt::Money13::from_units(123456789); // 1,234,567.89
    v.paye = rt::Money13::from_units(-1234550);    // -12,345.50
    return v;
}

// Runs a tool and returns its standard output; fails the test when it does
// not run or exits with an error.
std::string RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds. On a timeout the expectation fails, but whatever standard output
    // was collected is still returned.
    bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

bool IsDark(QRgb pixel)
{
    // qGray mixes red, green and blue into 0..255. Only values under 128 count as ink, so the grey
    // bar fill (245) and white paper never count.
    return qGray(pixel) < 128;
}

// Counts dark pixels in a rectangle of mil on the page, at `dpi`.
int DarkPixels(const QImage& image, Rect mil, double dpi)
{
    // Mil are thousandths of an inch, so pixel = mil × dpi / 1000, truncated. At 192 dpi, 1000 mil
    // becomes pixel 192.
    int x0 = static_cast<int>(mil.x * dpi / 1000), x1 = static_cast<int>(mil.right() * dpi / 1000);
    int y0 = static_cast<int>(mil.y * dpi / 1000), y1 = static_cast<int>(mil.bottom() * dpi / 1000);
    int n = 0;
    // Both loops use <=, so the pixel under the rectangle's right and bottom edges is counted as
    // well.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += IsDark(image.pixel(x, y));
    return n;
}

QRgb PixelAtMil(const QImage& image, int x, int y, double dpi)
{
    // Same mil-to-pixel conversion as DarkPixels, for a single point.
    return image.pixel(static_cast<int>(x * dpi / 1000), static_cast<int>(y * dpi / 1000));
}

// On-page rectangles of the sample's detail controls (first band of a page).
Rect OnPage(Rect in_band)
{
    // Shifts a band-relative rectangle by the body's origin. This is only right for the page's
    // first band, which starts at kBody's top.
    return {sample::kBody.x + in_band.x, sample::kBody.y + in_band.y, in_band.width, in_band.height};
}

TEST(PageRendering, DrawsBoxesAndAlignsAmountsRight)
{
    sample::Values values = SampleValues();
    std::vector<Page> pages = sample::Pages(values);
    ASSERT_EQ(pages.size(), 1u);

    QImage at100 = rt::RenderPage(pages[0], 100);
    EXPECT_EQ(at100.size(), QSize(794, 1123)) << "A4 at 96 dpi";
    QImage image = rt::RenderPage(pages[0], 200);
    // Zoom 200 gives 1587 × 2245, which is A4 at 192 dpi. The checks below therefore convert mil
    // with 192.
    ASSERT_EQ(image.size(), QSize(1587, 2245));
    const double dpi = 192;

    Rect bar = OnPage(sample::kBar);
    // 120 mil into the bar lands on its grey fill, and 400 mil down lands outside the bar on white
    // paper.
    EXPECT_EQ(QColor(PixelAtMil(image, bar.x + 400, bar.y + 120, dpi)), QColor(245, 245, 245)) << "inside the bar";
    EXPECT_EQ(QColor(PixelAtMil(image, bar.x + 400, bar.y + 400, dpi)), QColor(Qt::white)) << "below the bar";
    // A strip 20 mil tall, centred on the bar's top edge, so the border line is caught even if it
    // is off by a pixel.
    EXPECT_GT(DarkPixels(image, {bar.x + 300, bar.y - 10, 200, 20}, dpi), 0) << "the bar's top border";

    // "1,234,567.89" takes about 830 of the field's 1390 mil, on the right.
    Rect field = OnPage(sample::kSalaryField);
    // The amount is right-aligned, so the field's left 400 mil holds no ink while its right 400
    // mil does.
    EXPECT_EQ(DarkPixels(image, {field.x, field.y, 400, field.height}, dpi), 0);
    EXPECT_GT(DarkPixels(image, {field.right() - 400, field.y, 400, field.height}, dpi), 0);
}

TEST(PageRendering, TakesTextThatIsNotUtf8AsLatin1)
{
    // Draws one text item on an otherwise empty page at zoom 100, so two results can be compared
    // pixel by pixel.
    auto page_with = [](const char* text) {
        Page page;
        DrawItem item;
        item.rect = {500, 500, 3000, 200};
        item.text = text;
        page.items.push_back(item);
        return rt::RenderPage(page, 100);
    };
    QImage utf8 = page_with("caf\xC3\xA9 \xC3\xA0 la carte");
    // The single-byte and UTF-8 forms must render identically. The unaccented version must differ,
    // which shows the accents are really drawn.
    EXPECT_EQ(page_with("caf\xE9 \xE0 la carte"), utf8);
    EXPECT_NE(page_with("cafe a la carte"), utf8);
}

TEST(PageRendering, GivesNoImageAtZeroZoom)
{
    sample::Values values = SampleValues();
    // A zoom of 0 yields a null image rather than a zero-sized page.
    EXPECT_TRUE(rt::RenderPage(sample::Pages(values)[0], 0).isNull());
}

class PdfFiles : public ::testing::Test {
protected:
    // Every test gets a fresh temporary folder, removed when the fixture is destroyed. Names may
    // include subfolders, which are not created.
    std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(PdfFiles, HoldTheTextsAndAmountsOfThePage)
{
    sample::Values values = SampleValues();
    std::string path = PathOf("page.pdf");
    rt::PdfFileTarget target(path);
    std::string error;
    ASSERT_TRUE(target.print(sample::Pages(values), error)) << error;

    std::string info = RunTool("pdfinfo", {QString::fromStdString(path)});
    // pdfinfo pads its field labels, so the match includes the exact spacing before the page
    // count.
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(RunTool("pdffonts", {QString::fromStdString(path)}).find("LiberationSans"), std::string::npos)
        << "Arial resolves to Liberation Sans, embedded";

    // -layout keeps each label and its amount on one text line, roughly as they are placed on the
    // page.
    std::string text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    for (const char* expected :
         {"Payroll Summary", "March, J. Doe", "Tax Details", "Basic Salary", "1,234,567.89", "PAYE", "-12,345.50"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}

TEST_F(PdfFiles, ShowTheGreyBarWhereTheBoxIs)
{
    sample::Values values = SampleValues();
    std::string path = PathOf("page.pdf");
    rt::PdfFileTarget target(path);
    std::string error;
    ASSERT_TRUE(target.print(sample::Pages(values), error)) << error;

    // -singlefile writes "page.png" with no page-number suffix. -r 100 makes A4 827 pixels wide.
    RunTool("pdftoppm", {"-r", "100", "-png", "-singlefile", QString::fromStdString(path), dir.filePath("page")});
    QImage image(dir.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 827) << "A4 at 100 dpi";
    const double dpi = 100;
    Rect bar = OnPage(sample::kBar);
    EXPECT_EQ(QColor(PixelAtMil(image, bar.x + 400, bar.y + 120, dpi)), QColor(245, 245, 245));
    EXPECT_EQ(QColor(PixelAtMil(image, bar.x + 400, bar.y + 400, dpi)), QColor(Qt::white));
    EXPECT_GT(DarkPixels(image, {bar.x + 300, bar.y - 20, 200, 40}, dpi), 0) << "the bar's border";
    // A strip 40 mil tall that starts 20 mil above the footer rule's expected height, so the rule
    // is found even if it lands a pixel away.
    Rect footer_line{177 + 115, 10906 + 42 - 20, 7562, 40};
    EXPECT_GT(DarkPixels(image, footer_line, dpi), 0) << "the footer rule";
}

TEST_F(PdfFiles, HoldOnlyThePagesOfTheChosenRange)
{
    sample::Values values = SampleValues();
    Report report(sample::Layout(values));
    report.open();
    values.header1 = "First page";
    // Each "?DETAIL" band fills its own page, which the size check below confirms. The test relies
    // on the layout reading values.header1 when each band is printed.
    report.print_band("?DETAIL");
    values.header1 = "Second page";
    report.print_band("?DETAIL");
    report.close();
    ASSERT_EQ(report.pages().size(), 2u);

    std::string path = PathOf("second.pdf");
    rt::PdfFileTarget target(path);
    std::string error;
    // Page numbers start at 1, so single(2) picks the second of the two pages.
    ASSERT_TRUE(PrintPages(target, report.pages(), PageRange::single(2), error)) << error;
    EXPECT_NE(RunTool("pdfinfo", {QString::fromStdString(path)}).find("Pages:           1"), std::string::npos);
    std::string text = RunTool("pdftotext", {QString::fromStdString(path), "-"});
    EXPECT_NE(text.find("Second page"), std::string::npos) << text;
    // "First page" must be absent, which shows page 1 was left out and not just added to.
    EXPECT_EQ(text.find("First page"), std::string::npos) << text;
}

TEST_F(PdfFiles, ReportAFileThatCannotBeWritten)
{
    sample::Values values = SampleValues();
    // The "missing-folder" subfolder is never created, so writing fails and the error names the
    // full path.
    std::string path = PathOf("missing-folder/page.pdf");
    rt::PdfFileTarget target(path);
    std::string error;
    EXPECT_FALSE(target.print(sample::Pages(values), error));
    EXPECT_EQ(error, "The PDF file " + path + " cannot be written.");
}

TEST_F(PdfFiles, HoldTheWholeTaxDetailsPage)
{
    testing_record::TaxDetailsRecord record = testing_record::SampleRecord();
    // These headers are globals that the report reads, so they are set before the report is built
    // and emptied at the end for the tests that follow.
    quorva::G_HEADER1 = "ACME Payroll";
    quorva::G_HEADER2 = "Salary advice for March";
    Report report(quorva::P12_REPORT(quorva::RptMemSourcesOf(record)));
    report.open();
    ReportPrintBand(report, quorva::kDetailBand);
    report.close();

    std::string path = PathOf("tax-details.pdf");
    rt::PdfFileTarget target(path);
    std::string error;
    ASSERT_TRUE(target.print(report.pages(), error)) << error;
    std::string text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    for (const char* expected :
         {"ACME Payroll", "Salary advice for March", "Tax Details", "Age:", "Under 65", "Period :", "1 Month",
          "Income", "Deductions", "Basic Salary", "25,000.00", "Overtime", "750.25", "Commission", "1,500.50",
          "Fringe Benefits", "200.00", "Bonus", "10,000.00", "Travel Allowance", "3,000.00",
          "Use of Motor Vehicle", "450,000.99", "Pension Contribution", "1,875.00", "Retirement Contribution",
          "500.00", "Medical Contribution", "1,234.56", "Summary", "Taxable Income", "37,875.25",
          "Medical Tax Credit", "-364.00", "-987.65", "Less:", "PAYE", "8,123.45", "UIF", "177.12",
          "Medical Contributions", "Net Disposable Income", "1,234,567,890.12"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    quorva::G_HEADER1 = "";
    quorva::G_HEADER2 = "";
}

TEST(DefaultPrinter, FailsCleanlyWhenThereIsNoPrintService)
{
    // Points the print service at a socket path that does not exist. The error text must quote
    // that path. The variable stays set for the rest of the process unless another test replaces
    // it.
    ASSERT_EQ(setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1), 0);
    sample::Values values = SampleValues();
    rt::DefaultPrinterTarget target;
    std::string error;
    EXPECT_FALSE(target.print(sample::Pages(values), error));
    EXPECT_EQ(error, "The print service (CUPS) is not running, or cannot be reached at /nonexistent/cups.sock.");

    // The same through the process's current target.
    rt::InstallDefaultPrinterTarget();
    error.clear();
    EXPECT_FALSE(PrintOnCurrentTarget(sample::Pages(values), PageRange::single(1), error));
    EXPECT_FALSE(error.empty());
    // Clears the process-wide target so later tests do not print through it.
    SetCurrentPrintTarget(nullptr);
}

// A print service that takes the connection and then says nothing, as a
// stopped or hung scheduler does.
class SilentPrintService : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath("cups.sock").toStdString();
        // SOCK_CLOEXEC keeps the socket out of child processes such as the poppler tools.
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path plus its terminating zero must fit sun_path before memcpy copies size + 1
        // bytes.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The socket listens but never accepts or writes. The kernel queues up to 8 connections,
        // so the client's connect succeeds and its reads then wait.
        ASSERT_EQ(::listen(listener, 8), 0);
        ASSERT_EQ(setenv("CUPS_SERVER", path.c_str(), 1), 0);
    }
    void TearDown() override
    {
        if (listener >= 0) ::close(listener);
        // Runs after every test of this fixture, including the one that calls RequestCloseDown.
        rt::ResetRuntime();
    }

    QTemporaryDir dir;
    int listener = -1;
};

TEST_F(SilentPrintService, IsGivenUpWithinSecondsWhileTheProgramKeepsAnswering)
{
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    // Ticks every 50 ms. More than 20 ticks means the Qt event loop ran for at least about a
    // second while print was waiting.
    clock.start(50);
    rt::DefaultPrinterTarget target;
    std::string error;
    QElapsedTimer waited;
    waited.start();
    sample::Values values = SampleValues();
    EXPECT_FALSE(target.print(sample::Pages(values), error));
    EXPECT_EQ(error, "The print service (CUPS) did not answer within 5 seconds.");
    // The error promises 5 seconds. 20000 ms is a loose upper bound that allows for slow machines.
    EXPECT_LT(waited.elapsed(), 20000);
    EXPECT_GT(ticks, 20) << "the program's events went on while it waited";
}

TEST_F(SilentPrintService, IsGivenUpAtOnceWhenTheProgramIsAskedToCloseDown)
{
    // Fires 200 ms into the wait. It can only fire if print keeps running Qt events while it
    // waits.
    QTimer::singleShot(200, [] { rt::RequestCloseDown(); });
    rt::DefaultPrinterTarget target;
    std::string error;
    sample::Values values = SampleValues();
    EXPECT_FALSE(target.print(sample::Pages(values), error));
    EXPECT_EQ(error, "Printing was stopped because the program is closing.");
}

TEST_F(SilentPrintService, IsGivenUpSoonAfterTheUserCancels)
{
    QElapsedTimer waited;
    waited.start();
    // The scope's predicate turns true after 200 ms. The 4000 ms limit is under the 5-second
    // timeout, so the cancel, not the timeout, must end the wait.
    rt::report::PrintCancelScope cancel([&waited] { return waited.elapsed() >= 200; });
    rt::DefaultPrinterTarget target;
    std::string error;
    sample::Values values = SampleValues();
    EXPECT_FALSE(target.print(sample::Pages(values), error));
    EXPECT_EQ(error, "Printing was cancelled.");
    EXPECT_LT(waited.elapsed(), 4000) << "the wait went on after the cancel";
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the environment names another, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before InitGoogleTest. QGuiApplication removes the command-line options it
    // recognises, and the tests need a Qt application for images, fonts and timers.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
