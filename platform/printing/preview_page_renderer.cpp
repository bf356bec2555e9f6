/*
 * Wires the report preview to Qt with two callbacks. The page callback paints a report page
 * through RenderPage and hands it back as a plain, tightly packed RGBA byte buffer. The measure
 * callback tells the preview how many pixels one dialog unit spans. Both callbacks run only when
 * the preview calls them, so this install function must be called once before any preview is
 * shown.
 */
#include "platform/printing/preview_page_renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "platform/printing/page_painter.h"
#include "platform/reportui/preview_renderer.h"

namespace rt {

void InstallPreviewPageRenderer()
{
    SetPreviewPageRenderer([](const report::Page& page, int zoom_percent) -> std::optional<Image> {
        const QImage painted = RenderPage(page, zoom_percent);
        // A null image from RenderPage becomes nullopt, so the preview never gets an image with
        // zero size.
        if (painted.isNull()) return std::nullopt;
        // Converting to RGBA8888 fixes the byte order to R, G, B, A, four bytes per pixel,
        // whatever format RenderPage painted in.
        const QImage rgba = painted.convertToFormat(QImage::Format_RGBA8888);
        Image image;
        image.width = rgba.width();
        image.height = rgba.height();
        const auto row_bytes = static_cast<std::size_t>(image.width) * 4;
        image.rgba.resize(row_bytes * static_cast<std::size_t>(image.height));
        // Copying row by row through constScanLine drops any padding at the end of Qt's rows, so
        // row y always starts at y * width * 4 in image.rgba.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.rgba.data() + row_bytes * static_cast<std::size_t>(y), rgba.constScanLine(y), row_bytes);
        return image;
    });
    // Dialog units of the preview window's font (Arial 10), converted as the
    // Qt windows convert them: the average width of the letters, halved and
    // rounded, over 4, and the line height over 8.
    SetPreviewDialogUnitMeasure([]() -> DialogUnitPixels {
        // Font metrics need a QGuiApplication, so without one (a headless run) the callback
        // returns empty values instead of measuring.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // For example, letters = 364 px gives 364/26 = 14, then (14 + 1)/2 = 7, so one horizontal
        // unit is 7/4 = 1.75 px; std::max keeps both values at least 1.
        const int average = std::max(1, (letters / 26 + 1) / 2);
        const int height = std::max(1, metrics.height());
        return {average / 4.0, height / 8.0};
    });
}

} // namespace rt
