#include "backends/qt_printing/preview_page_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include "backends/qt_printing/page_painter.h"
#include "platform/report_preview/preview_renderer.h"

namespace rt {

void InstallPreviewPageRenderer()
{
    SetPreviewPageRenderer([](const report::Page& page, int zoom_percent) -> std::optional<Image> {
        if (zoom_percent <= 0) return std::nullopt;
        const double dpi = ZoomedDpi(zoom_percent);
        const QSize size = PagePixelSize(page, dpi);
        if (size.isEmpty() || size.width() > kMaxImageSide || size.height() > kMaxImageSide) return std::nullopt;
        // The page is painted straight into the picture's own pixels (Qt's
        // 32-bit RGB, which the screen and the printer paint alike), then
        // each pixel is turned into red, green, blue, alpha where it lies.
        Image image;
        image.width = size.width();
        image.height = size.height();
        image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        {
            QImage pixels(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGB32);
            PaintPageOnPaper(pixels, page, dpi);
        }
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            QRgb pixel;
            std::memcpy(&pixel, image.rgba.data() + i, sizeof pixel);
            image.rgba[i] = static_cast<std::uint8_t>(qRed(pixel));
            image.rgba[i + 1] = static_cast<std::uint8_t>(qGreen(pixel));
            image.rgba[i + 2] = static_cast<std::uint8_t>(qBlue(pixel));
            image.rgba[i + 3] = 255;
        }
        return image;
    });
    // Dialog units of the preview window's font (Arial 10), converted as the
    // Qt windows convert them: the average width of the letters, halved and
    // rounded, over 4, and the line height over 8.
    SetPreviewDialogUnitMeasure([]() -> DialogUnitPixels {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        const int average = std::max(1, (letters / 26 + 1) / 2);
        const int height = std::max(1, metrics.height());
        return {average / 4.0, height / 8.0};
    });
}

} // namespace rt
