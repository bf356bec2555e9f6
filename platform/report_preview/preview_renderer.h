#pragma once
// The print preview's page renderer: how the preview canvas gets its pixels.
// The display layer installs one (the Qt layer draws pages with the same
// painter that prints them); without one, as under the headless backend,
// the canvas stays empty and the preview works all the same.

#include <functional>
#include <optional>

#include "platform/image/image.h"
#include "platform/report_engine/report_types.h"

namespace rt {

// Draws one page on white paper at zoom_percent of its true size on a
// 96-dpi screen (100 %: 794 x 1123 pixels for A4); nullopt when it cannot.
using PreviewPageRenderer = std::function<std::optional<Image>(const report::Page& page, int zoom_percent)>;

// Installs the renderer the preview canvas uses (an empty function: none).
void SetPreviewPageRenderer(PreviewPageRenderer renderer);
const PreviewPageRenderer& CurrentPreviewPageRenderer();

// How many pixels one dialog unit of the preview window covers on the
// display, across and down. The zoom choices "Tile Pages" and "Page Width"
// fit pages into the canvas with it, so they need the display's own
// conversion (the window font's average character width / 4 and its
// height / 8).
struct DialogUnitPixels {
    double x = 7.0 / 4.0;  // Arial 10 on a 96-dpi screen: 7 pixels average width
    double y = 16.0 / 8.0; // and 16 pixels height
};
using DialogUnitMeasure = std::function<DialogUnitPixels()>;

// Installs how the display measures dialog units (an empty function: the
// defaults of DialogUnitPixels). It is asked each time a page is fitted.
void SetPreviewDialogUnitMeasure(DialogUnitMeasure measure);
DialogUnitPixels CurrentPreviewDialogUnitPixels();

} // namespace rt
