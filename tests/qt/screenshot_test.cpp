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

namespace qt_test {
namespace {

using ScreenshotTest = QtFixture;

std::string ShotPath(const std::string& name)
{
    std::filesystem::create_directories(QV_SCREENSHOT_DIR);
    return std::string(QV_SCREENSHOT_DIR) + "/" + name + ".png";
}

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
    v.amount = rt::Money11::from_units(-123450);
    rt::Window window(MainDescription(), v.main_bindings());
    window.open();
    const std::string main_path = ShotPath("test_window");
    ASSERT_TRUE(backend.save_screenshot(window, main_path));
    ExpectPicture(main_path, native(window)->size());

    rt::Window inner(InnerDescription(), {rt::Bind(&v.header)});
    inner.open();
    const std::string inner_path = ShotPath("nested_window");
    ASSERT_TRUE(backend.save_screenshot(inner, inner_path));
    ExpectPicture(inner_path, native(inner)->size());
    inner.close();
    window.close();
    EXPECT_FALSE(backend.save_screenshot(window, ShotPath("closed")));
}

#if QV_HAVE_CALCULATOR_WINDOW
TEST_F(ScreenshotTest, CalculatorWindowIsSavedAsAPicture)
{
    quorva::IncomeCalcVariables variables;
    variables.L_PERIODTYPE.assign("M");
    variables.L_AGERANGE = 1;
    rt::Window window(quorva::P1_QW(), quorva::P1_QWBindings(variables));
    window.open();
    const std::string path = ShotPath("calculator_window");
    ASSERT_TRUE(backend.save_screenshot(window, path));
    ExpectPicture(path, native(window)->size());
    window.close();
}
#endif

} // namespace
} // namespace qt_test
