// Pictures of the windows as Qt draws them, written to the build folder
// (screenshots/*.png) for a person to look at; the test checks that they
// were written and show the window at its size.

#include <filesystem>

#include <QImage>

#include "tests/qt/qt_fixture.h"
#include "tests/qt/test_window.h"

#if QV_HAVE_CALCULATOR_WINDOW
#include "calculator/window/p1_qw.h"
#endif
#if QV_HAVE_REPORT_WINDOWS
#include "report/filter/filter_report.h"
#include "report/print/print_report.h"
#endif

namespace qt_test {
namespace {

using ScreenshotTest = QtFixture;

// The folder is created on every call, so whichever test runs first finds it. A name such as
// "test_window" becomes QV_SCREENSHOT_DIR/test_window.png.
std::string ShotPath(const std::string& name)
{
    std::filesystem::create_directories(QV_SCREENSHOT_DIR);
    return std::string(QV_SCREENSHOT_DIR) + "/" + name + ".png";
}

// The image is read back from disk, and a null image means nothing readable was written there. Its
// size is compared with the native widget's size in pixels, not with the description's units.
void ExpectPicture(const std::string& path, QSize size)
{
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << path;
    EXPECT_EQ(picture.size(), size) << path;
}

TEST_F(ScreenshotTest, TestWindowsAreSavedAsPictures)
{
    Variables v;
    v.name.assign("Jane Doe");
    // With units in hundredths this is -1,234.50, which both the AMOUNT spin and the RESULT string
    // show.
    v.amount = rt::Money11::from_units(-123450);
    rt::Window window(MainDescription(), v.main_bindings());
    window.open();
    const std::string main_path = ShotPath("test_window");
    ASSERT_TRUE(backend.save_screenshot(window, main_path));
    ExpectPicture(main_path, native(window)->size());

    // The nested window opens while the main one is still open and is closed before it.
    rt::Window inner(InnerDescription(), rt::VariableTable({{"HEADER", rt::Bind(&v.header)}}));
    inner.open();
    const std::string inner_path = ShotPath("nested_window");
    ASSERT_TRUE(backend.save_screenshot(inner, inner_path));
    ExpectPicture(inner_path, native(inner)->size());
    inner.close();
    window.close();
    // Once its window is closed, save_screenshot reports false.
    EXPECT_FALSE(backend.save_screenshot(window, ShotPath("closed")));
}

#if QV_HAVE_CALCULATOR_WINDOW
TEST_F(ScreenshotTest, CalculatorWindowIsSavedAsAPicture)
{
    quorva::IncomeCalcVariables variables;
    // The values are assigned before the window is built and opened, so the picture shows them.
    variables.L_PERIODTYPE.assign("M");
    variables.L_AGERANGE = 1;
    rt::Window window(quorva::P1_QW(), quorva::P1_QWVariables(variables));
    window.open();
    const std::string path = ShotPath("calculator_window");
    ASSERT_TRUE(backend.save_screenshot(window, path));
    ExpectPicture(path, native(window)->size());
    window.close();
}
#endif

#if QV_HAVE_REPORT_WINDOWS
TEST_F(ScreenshotTest, ReportFilterAndProgressWindowsAreSavedAsPictures)
{
    rt::FixedString<255> header1;
    rt::FixedString<255> header2;
    header1.assign("Payslip estimate");
    std::int16_t year = 2024;
    rt::Window filter(quorva::P18_QUICKWINDOW, rt::VariableTable({{"G:HEADER1", rt::Bind(&header1)},
                                                                  {"G:HEADER2", rt::Bind(&header2)},
                                                                  {"G:REPORTYEAR", rt::Bind(&year)}}));
    filter.open();
    const std::string filter_path = ShotPath("report_filter_window");
    ASSERT_TRUE(backend.save_screenshot(filter, filter_path));
    ExpectPicture(filter_path, native(filter)->size());
    filter.close();

    // The bar at 66 and the text "66% Complete" agree. The text is set before open so that it is
    // already drawn in the picture.
    std::uint8_t thermometer = 66;
    rt::Window progress(quorva::P12_PROGRESSWINDOW,
                        rt::VariableTable({{"PROGRESS:THERMOMETER", rt::Bind(&thermometer)}}));
    progress.set(progress.required_control("?PROGRESS:PCTTEXT"), rt::Property::Text, "66% Complete");
    progress.open();
    const std::string progress_path = ShotPath("progress_window");
    ASSERT_TRUE(backend.save_screenshot(progress, progress_path));
    ExpectPicture(progress_path, native(progress)->size());
    progress.close();
}
#endif

} // namespace
} // namespace qt_test
