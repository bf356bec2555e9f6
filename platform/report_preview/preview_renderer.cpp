/*
 * Holds the process-wide preview page renderer and dialog-unit measure in function-local statics,
 * which are set by the display layer and read by the preview.
 */
#include "platform/report_preview/preview_renderer.h"

#include <utility>

namespace rt {
namespace {

PreviewPageRenderer& RendererSlot()
{
    static PreviewPageRenderer renderer;
    return renderer;
}

DialogUnitMeasure& MeasureSlot()
{
    static DialogUnitMeasure measure;
    return measure;
}

} // namespace

void SetPreviewPageRenderer(PreviewPageRenderer renderer) { RendererSlot() = std::move(renderer); }
const PreviewPageRenderer& CurrentPreviewPageRenderer() { return RendererSlot(); }

void SetPreviewDialogUnitMeasure(DialogUnitMeasure measure) { MeasureSlot() = std::move(measure); }

// Falls back to the DialogUnitPixels defaults when no measure is installed or when it reports a
// size that is not positive; the !(v > 0) test also rejects NaN.
DialogUnitPixels CurrentPreviewDialogUnitPixels()
{
    const DialogUnitMeasure& measure = MeasureSlot();
    if (!measure) return {};
    const DialogUnitPixels pixels = measure();
    if (!(pixels.x > 0) || !(pixels.y > 0)) return {};
    return pixels;
}

} // namespace rt
