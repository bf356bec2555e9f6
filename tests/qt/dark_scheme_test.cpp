// The windows under a dark colour scheme (dark_scheme_main.cpp): every text
// keeps a colour that stands out from what lies behind it. Each text's
// contrast is measured on the window's picture: the commonest colour of the
// text's box is its background, the colour standing out most from it is
// the text's. Pictures go to screenshots/dark_*.png for a person to look at.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "backends/qt/colours.h"
#include "tests/qt/qt_fixture.h"

#if QV_HAVE_CALCULATOR_WINDOW
#include "calculator/window/p1_qw.h"
#endif
#if QV_HAVE_REPORT_WINDOWS
#include "report/filter/filter_report.h"
#endif

namespace qt_test {
namespace {

constexpr double kLeastContrast = 4.5; // for normal text

class DarkSchemeTest : public QtFixture {
protected:
    void SetUp() override
    {
        // The scheme really is dark: light text on a dark window.
        const QPalette scheme = QApplication::palette();
        ASSERT_LT(scheme.color(QPalette::Window).lightness(), 64) << "the dark scheme was not applied";
        ASSERT_GT(scheme.color(QPalette::WindowText).lightness(), 192);
    }

    // The picture of an open window, also written for a person to look at.
    QImage picture(const rt::Window& window, const std::string& name)
    {
        std::filesystem::create_directories(QV_SCREENSHOT_DIR);
        const std::string path = std::string(QV_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(backend.save_screenshot(const_cast<rt::Window&>(window), path));
        return native(window)->grab().toImage();
    }

    // The contrast of the text a widget shows, on the window's picture.
    static double TextContrast(const QImage& shot, const QWidget* widget)
    {
        const QRect box(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        return TextContrastIn(shot, box.intersected(shot.rect()));
    }

    static double TextContrastIn(const QImage& shot, const QRect& box)
    {
        std::map<QRgb, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000u];
        if (counts.empty()) return 0;
        QRgb background = counts.begin()->first;
        for (const auto& [colour, count] : counts)
            if (count > counts[background]) background = colour;
        double most = 1;
        for (const auto& [colour, count] : counts)
            most = std::max(most, rt::qt::ContrastRatio(QColor(colour), QColor(background)));
        return most;
    }
};

#if QV_HAVE_CALCULATOR_WINDOW
TEST_F(DarkSchemeTest, CalculatorTextsStandOutFromTheirBackgrounds)
{
    quorva::IncomeCalcVariables variables;
    variables.L_PERIODTYPE.assign("M");
    variables.L_AGERANGE = 1;
    variables.inputs.L_MONTHLYSALARY = rt::Money11::from_units(2000000);
    variables.L_TAXABLEINCOME = {rt::Money11::from_units(2000000), rt::Money11::from_units(2000000),
                                 rt::Money11::from_units(2000000)};
    variables.L_NETTINCOME = {rt::Money11::from_units(1763980), rt::Money11::from_units(1749830),
                              rt::Money11::from_units(1737371)};
    rt::Window window(quorva::P1_QW(), quorva::P1_QWVariables(variables));
    window.open();
    const QImage shot = picture(window, "dark_calculator_window");

    struct Text {
        const char* what;
        const char* control;
    };
    const Text texts[] = {
        {"a label", "?STRING13"},                         // "Age Range :" on light blue
        {"a heading", "?STRING11:5"},                     // "Income" on light grey
        {"a prompt", "?L:MONTHLYSALARY:PROMPT"},          // "Basic Salary :" on light blue
        {"a typed amount", "?L:MONTHLYSALARY"},           // 20,000.00 in its white field
        {"a result", "?L:TAXABLEINCOME_1"},               // on the light grey column
        {"a row label", "?STRING22:3"},                   // "Taxable Income" on light blue
        {"a drop-down list", "?L:PERIODTYPE"},            // " Monthly"
        {"a button", "?BUTTON1"},                         // "Clear"
    };
    for (const Text& text : texts) {
        const int control = window.required_control(text.control);
        const double contrast = TextContrast(shot, backend.key_widget(window, control));
        std::printf("contrast of %s (%s): %.2f:1\n", text.what, text.control, contrast);
        EXPECT_GE(contrast, kLeastContrast) << text.what << " " << text.control;
    }
    window.close();
}
#endif

#if QV_HAVE_REPORT_WINDOWS
TEST_F(DarkSchemeTest, FilterWindowTextsStandOut)
{
    rt::FixedString<255> header1;
    rt::FixedString<255> header2;
    header1.assign("Payslip estimate");
    std::int16_t year = 2024;
    rt::Window filter(quorva::P18_QUICKWINDOW, rt::VariableTable({{"G:HEADER1", rt::Bind(&header1)},
                                                                  {"G:HEADER2", rt::Bind(&header2)},
                                                                  {"G:REPORTYEAR", rt::Bind(&year)}}));
    filter.open();
    const QImage shot = picture(filter, "dark_report_filter_window");
    for (const char* control : {"?G:HEADER1", "?G:REPORTYEAR:PROMPT", "?G:REPORTYEAR", "?OK"}) {
        const double contrast = TextContrast(shot, backend.key_widget(filter, filter.required_control(control)));
        std::printf("contrast of %s: %.2f:1\n", control, contrast);
        EXPECT_GE(contrast, kLeastContrast) << control;
    }
    filter.close();
}
#endif

TEST_F(DarkSchemeTest, MessageBoxTextStandsOut)
{
    rt::MessageBoxRequest request;
    request.text = "The report table could not be prepared.";
    request.caption = "Quorva";
    request.icon = std::string(rt::ICON_Exclamation);
    double contrast = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const QImage shot = box->grab().toImage();
        shot.save(QString::fromStdString(std::string(QV_SCREENSHOT_DIR) + "/dark_message_box.png"));
        QWidget* label = box->findChild<QWidget*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        contrast = TextContrastIn(shot, QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
        box->accept();
    });
    backend.message_box(request);
    std::printf("contrast of the message box's text: %.2f:1\n", contrast);
    EXPECT_GE(contrast, kLeastContrast);
}

} // namespace
} // namespace qt_test
