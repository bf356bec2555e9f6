/*
 * Keeps one process-wide page renderer in a function-local static: SetPreviewPageRenderer replaces
 * it and CurrentPreviewPageRenderer returns a reference to it.
 */
#include "platform/reportui/preview_renderer.h"

#include <utility>

namespace rt {
namespace {

PreviewPageRenderer& RendererSlot()
{
    static PreviewPageRenderer renderer;
    return renderer;
}

} // namespace

void SetPreviewPageRenderer(PreviewPageRenderer renderer) { RendererSlot() = std::move(renderer); }
const PreviewPageRenderer& CurrentPreviewPageRenderer() { return RendererSlot(); }

} // namespace rt
