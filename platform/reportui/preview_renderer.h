#pragma once
// The print preview's page renderer: how the preview canvas gets its pixels.
// The display layer installs one (the Qt layer draws pages with the same
// painter that prints them); without one, as under the headless backend,
// the canvas stays empty and the preview works all the same.

#include <functional>
#include <optional>

#include "platform/image/image.h"

namespace rt {

struct Page;

// Draws one page on white paper at zoom_percent of its true size on a
// 96-dpi screen (100 %: 794 x 1123 pixels for A4); nullopt when it cannot.
using PreviewPageRenderer = std::function<std::optional<Image>(const Page& page, int zoom_percent)>;

// Installs the renderer the preview canvas uses (an empty function: none).
void SetPreviewPageRenderer(PreviewPageRenderer renderer);
const PreviewPageRenderer& CurrentPreviewPageRenderer();

} // namespace rt
