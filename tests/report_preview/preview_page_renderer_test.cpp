// The preview canvas drawn with Qt: the installed renderer paints a page as
// it prints, at the preview's zoom, and the preview shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

#include "backends/headless/headless.h"
#include "backends/qt_printing/preview_page_renderer.h"
#include "platform/report_preview/preview_renderer.h"
#include "platform/report_preview/report_previewer.h"
#include "tests/report_preview/report_test_support.h"

namespace {

// Pixels darker than light grey: ink on the page.
std::size_t InkPixels(const rt::Image& image)
{
    std::size_t ink = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] < 160 && image.rgba[i + 1] < 160 && image.rgba[i + 2] < 160) ++ink;
    return ink;
}

class PreviewPageRendererTest : public ::testing::Test {
protected:
    void SetUp() override { rt::InstallPreviewPageRenderer(); }
    void TearDown() override { rt::SetPreviewPageRenderer(nullptr); }
    std::shared_ptr<const std::vector<rt::report::Page>> pages = reporttest::MakePages(1);
};

TEST_F(PreviewPageRendererTest, PaintsThePageAtTheZoom)
{
    const rt::PreviewPageRenderer& render = rt::CurrentPreviewPageRenderer();
    ASSERT_TRUE(render);
    std::optional<rt::Image> full = render(pages->at(0), 100);
    ASSERT_TRUE(full);
    // A4 on a 96-dpi screen.
    EXPECT_EQ(full->width, 794);
    EXPECT_EQ(full->height, 1123);
    EXPECT_EQ(full->rgba.size(), 794u * 1123u * 4u);
    EXPECT_EQ(full->rgba[0], 255) << "white paper";
    EXPECT_GT(InkPixels(*full), 100u) << "the texts and the rule are drawn";

    std::optional<rt::Image> half = render(pages->at(0), 50);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, 397);
    EXPECT_FALSE(render(pages->at(0), 0));
}

TEST_F(PreviewPageRendererTest, PreviewCanvasShowsThePaintedPage)
{
    rt::HeadlessBackend screen;
    rt::ReportPreviewer previewer;
    screen.then([&](rt::HeadlessBackend& s) {
        const rt::Image* canvas = previewer.canvas_image();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->width, 794 + 16);
        EXPECT_GT(InkPixels(*canvas), 100u);
        rt::Window* window = previewer.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->control(window->control_number("?CANVAS")).picture.get(), canvas);
        s.click("?EXIT");
    });
    EXPECT_EQ(previewer.Display(*pages, 100, 1, 1, 1), 0);
}

// "Tile Pages" fits the whole page into the canvas and "Page Width" its
// width, in the canvas's size on the display: dialog units converted with
// the window font (Arial 10) as the Qt windows convert them.
TEST_F(PreviewPageRendererTest, FittingZoomsFillTheCanvasAsTheDisplayShowsIt)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const double unit_x = ((letters / 26 + 1) / 2) / 4.0;
    const double unit_y = metrics.height() / 8.0;

    struct Case {
        int zoom;
        bool by_height; // the dimension that must fit
    };
    for (const Case c : {Case{rt::ZoomTilePages, true}, Case{rt::ZoomPageWidth, false}}) {
        rt::HeadlessBackend screen;
        rt::ReportPreviewer previewer;
        screen.then([&](rt::HeadlessBackend& s) {
            const rt::Image* canvas = previewer.canvas_image();
            ASSERT_NE(canvas, nullptr);
            rt::Window* window = previewer.window();
            const rt::Rect at = window->control(window->control_number("?CANVAS")).at;
            const double room = c.by_height ? at.height * unit_y : at.width * unit_x;
            const int used = c.by_height ? canvas->height : canvas->width;
            EXPECT_LE(used, room) << "zoom " << c.zoom << ": the page runs out of the canvas";
            EXPECT_GE(used, 0.9 * room) << "zoom " << c.zoom << ": the page leaves much of the canvas empty";
            s.click("?EXIT");
        });
        previewer.Display(*pages, c.zoom, 1, 1, 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
