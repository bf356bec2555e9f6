#include "platform/printing/preview_page_renderer.h"

#include <cstring>
#include <optional>

#include <QImage>

#include "platform/printing/page_painter.h"
#include "platform/reportui/preview_renderer.h"

namespace rt {

void InstallPreviewPageRenderer()
{
    SetPreviewPageRenderer([](const Page& page, int zoom_percent) -> std::optional<Image> {
        const QImage painted = RenderPage(page, zoom_percent);
        if (painted.isNull()) return std::nullopt;
        const QImage rgba = painted.convertToFormat(QImage::Format_RGBA8888);
        Image image;
        image.width = rgba.width();
        image.height = rgba.height();
        const auto row_bytes = static_cast<std::size_t>(image.width) * 4;
        image.rgba.resize(row_bytes * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.rgba.data() + row_bytes * static_cast<std::size_t>(y), rgba.constScanLine(y), row_bytes);
        return image;
    });
}

} // namespace rt
