#pragma once
// The print preview's canvas drawn with Qt: installs the preview's page
// renderer (platform/report_preview/preview_renderer.h) so the canvas shows each
// page painted exactly as it prints (PaintPageOnPaper), as an RGBA picture
// painted in its own memory (no page-sized copy), and the measure of the
// preview window's dialog units in Qt's pixels, so that the fitting zoom
// choices fill the canvas as it is shown.

namespace rt {

// The preview draws only while a QGuiApplication runs.
void InstallPreviewPageRenderer();

} // namespace rt
