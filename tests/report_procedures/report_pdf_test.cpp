// The whole road from the filter window to paper, with a PDF file as the
// printer: OK, the progress window, Print in the preview, then the file read
// back with poppler's pdftotext and pdftoppm.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <QGuiApplication>

#include "common/globals.h"
#include "common/program/program_globals.h"
#include "platform/runtime/runtime.h"
#include "report/filter/filter_report.h"
#include "report/print/print_report.h"
#include "tests/report_procedures/report_fixture.h"

namespace reportprocs {
namespace {

using rt::HeadlessBackend;

struct CommandResult {
    int status = -1;
    std::string output;
};

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    result.status = ::pclose(pipe);
    return result;
}

bool HaveTool(const char* tool) { return RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1").status == 0; }

// The line of `text` that holds `label`, blanks collapsed.
std::string LineWith(const std::string& text, const std::string& label)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(label) == std::string::npos) continue;
        return std::regex_replace(line, std::regex(" +"), " ");
    }
    return {};
}

class ReportPdfTest : public ReportProcedureTest {
protected:
    void SetUp() override
    {
        ReportProcedureTest::SetUp();
        if (!HaveTool("pdftotext") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
        pdf = folder / "report.pdf";
        reporttest::InstallPdfPrintTarget(pdf.string());
    }

    // FILTERREPORT: headers typed, `downs` steps down from 2024, OK, Print.
    void PrintThroughTheFilterWindow(int downs)
    {
        screen.then([downs](HeadlessBackend& s) {
            rt::input::focus(*rt::ActiveWindow(), rt::ActiveWindow()->required_control("?G:HEADER1"));
            s.type("Quorva Payroll");
            s.press("Tab");
            s.type("Monthly salary advice");
            s.press("Tab");
            for (int i = 0; i < downs; ++i) s.step("?G:REPORTYEAR", rt::SpinDirection::Down);
        });
        screen.then([](HeadlessBackend& s) { s.click("?OK"); });
        WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
        quorva::FILTERREPORT();
        ASSERT_EQ(quorva::ThreadResponse, 1);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << "no PDF was written";
    }

    std::string PdfText()
    {
        CommandResult text = RunCommand("pdftotext -layout '" + pdf.string() + "' -");
        EXPECT_EQ(text.status, 0);
        return text.output;
    }

    std::filesystem::path pdf;
};

TEST_F(ReportPdfTest, PrintedPageReadsAsTheTaxDetailsOfTheChosenYear)
{
    PrintThroughTheFilterWindow(1); // 2023
    const std::string text = PdfText();
    const YearFigures& f = FiguresOf(2023);

    EXPECT_NE(text.find("Quorva Payroll"), std::string::npos);
    EXPECT_NE(text.find("Monthly salary advice"), std::string::npos);
    EXPECT_NE(text.find("Tax Details"), std::string::npos);
    for (const char* title : {"Income", "Deductions", "Summary"}) EXPECT_NE(text.find(title), std::string::npos);
    EXPECT_EQ(LineWith(text, "Age:"), " Age: Under 65 Period : 1 Month");

    const struct {
        const char* label;
        long long cents;
    } lines[] = {
        {"Basic Salary", f.salary},     {"Overtime", f.overtime},        {"Fringe Benefits", f.fringe},
        {"Bonus", f.bonus},             {"Travel Allowance", f.travel},  {"Use of Motor Vehicle", f.vehicle},
        {"Taxable Income", f.taxable},  {"PAYE", f.paye},                {"UIF", f.uif},
        {"Net Disposable Income", f.net},
    };
    for (const auto& line : lines) {
        const std::string found = LineWith(text, line.label);
        EXPECT_NE(found.find(Shown(line.cents)), std::string::npos) << line.label << ": " << found;
    }
    // Two columns share lines: the amount of each label stands on its line.
    EXPECT_NE(LineWith(text, "Pension Contribution").find(Shown(f.pension)), std::string::npos);
    EXPECT_NE(LineWith(text, "Retirement Contribution").find(Shown(f.retirement)), std::string::npos);
    EXPECT_NE(LineWith(text, "Medical Tax Credit").find(Shown(f.credit)), std::string::npos);
    EXPECT_EQ(Shown(f.credit).front(), '-');
    EXPECT_NE(LineWith(text, "Less:").find("PAYE"), std::string::npos);

    // "Medical Contribution" (right column) and "Medical Contributions" (the
    // summary) both show the medical amount.
    const std::string medical = Shown(f.medical);
    const std::string right_column = LineWith(text, "Medical Contribution ");
    const std::string summary = LineWith(text, "Medical Contributions");
    EXPECT_NE(right_column.find(medical), std::string::npos) << right_column;
    EXPECT_NE(summary.find(medical), std::string::npos) << summary;

    // The allowable deductions are negative and keep their minus sign.
    const std::string deductions = Shown(f.deductions);
    EXPECT_EQ(deductions.front(), '-');
    EXPECT_NE(text.find(deductions), std::string::npos);

    // Nothing of the other years.
    EXPECT_EQ(text.find(Shown(FiguresOf(2024).salary)), std::string::npos);
    EXPECT_EQ(text.find(Shown(FiguresOf(2022).salary)), std::string::npos);

    // Upright text only: nothing on the page is italic.
    CommandResult fonts = RunCommand("pdffonts '" + pdf.string() + "'");
    if (fonts.status == 0) {
        EXPECT_NE(fonts.output.find("LiberationSans"), std::string::npos) << fonts.output;
        EXPECT_EQ(fonts.output.find("Italic"), std::string::npos) << fonts.output;
    }

    CommandResult pages = RunCommand("pdfinfo '" + pdf.string() + "' | grep '^Pages:'");
    if (pages.status == 0) {
        EXPECT_EQ(std::regex_replace(pages.output, std::regex("\\s+"), " "), "Pages: 1 ");
    }
}

TEST_F(ReportPdfTest, PrintedPageRendersAsAPicture)
{
    PrintThroughTheFilterWindow(0); // 2024
    const std::filesystem::path picture_base = std::filesystem::path(QV_REPORT_PICTURE_DIR) / "tax_details_2024";
    std::filesystem::remove(picture_base.string() + ".png");
    // Both files stay in the build folder for a look.
    std::filesystem::copy_file(pdf, picture_base.string() + ".pdf", std::filesystem::copy_options::overwrite_existing);
    CommandResult png =
        RunCommand("pdftoppm -png -r 100 -singlefile '" + pdf.string() + "' '" + picture_base.string() + "'");
    ASSERT_EQ(png.status, 0);
    const std::filesystem::path picture = picture_base.string() + ".png";
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 10000u) << "the page should not be blank";

    // At 100 dpi an A4 page is about 827 x 1169 pixels (poppler rounds up).
    std::ifstream file(picture, std::ios::binary);
    std::array<unsigned char, 24> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    auto be32 = [&](std::size_t at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_NEAR(be32(16), 827, 1);
    EXPECT_NEAR(be32(20), 1169, 1);
}

// Without a print service Print in the preview says in a message box that
// the report was not printed and why, the page is saved as "Tax Details
// 2024.pdf" in the current folder, and the report still ends.
TEST_F(ReportProcedureTest, AReportThatCannotBePrintedIsSavedAsAPdfFile)
{
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_EQ(setenv("CUPS_SERVER", (folder / "no-such-scheduler.sock").c_str(), 1), 0);
    reporttest::InTemporaryFolder current;
    reporttest::InstallDefaultPrinter();
    quorva::G_HEADER1 = "Quorva Payroll";
    quorva::G_HEADER2 = "Monthly salary advice";
    WhenPreviewOpens([](HeadlessBackend& s) { s.click("?PRINT"); });
    quorva::PRINTREPORT();
    EXPECT_EQ(quorva::ThreadResponse, 1);
    ASSERT_EQ(screen.messages().size(), 1u);
    const std::string& said = screen.messages()[0].request.text;
    EXPECT_EQ(said.rfind("The report was not printed.\nThe print service (CUPS) is not running", 0), 0u) << said;
    EXPECT_NE(said.find("saved instead as the PDF file \"Tax Details 2024.pdf\" in the folder " + current.path() + "."),
              std::string::npos)
        << said;
    const CommandResult text = RunCommand("pdftotext -layout '" + current.path() + "/Tax Details 2024.pdf' -");
    EXPECT_EQ(text.status, 0);
    for (const char* expected : {"Quorva Payroll", "Monthly salary advice", "Tax Details", "Basic Salary"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << " in:\n" << text.output;
}

} // namespace
} // namespace reportprocs

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
