#pragma once
// Draws report pages with Qt: on a printer, into a PDF file, or onto the
// preview canvas at any zoom. Items are placed at mil * dpi / 1000 device
// pixels with no painter transform, and fonts are sized for the same dpi, so
// text keeps its true size and shape at every resolution.
//
// "Arial" resolves to Liberation Sans through fontconfig; its advance widths
// are Arial's, which the report engine laid the page out with.

#include <QImage>
#include <QPointF>
#include <QSize>

#include "platform/report_engine/report_types.h"

class QPainter;

namespace rt {

// Draws `page` at `dpi` device pixels per inch with the page's top-left
// corner at `origin` (device pixels). Draws the items only: the paper's
// white is the device's (or the caller's) business.
void PaintPage(QPainter& painter, const report::Page& page, double dpi, QPointF origin = QPointF());

// Size of the page in device pixels at `dpi`.
QSize PagePixelSize(const report::Page& page, double dpi);

// The device pixels per inch that show a page at `zoom_percent` of its true
// size on a screen of `screen_dpi`.
double ZoomedDpi(int zoom_percent, double screen_dpi = 96.0);

// Paints `page` on white paper filling `image`, which is PagePixelSize(page,
// dpi) large; the image's dots per metre are set to `dpi`. Callers that own
// the pixel memory wrap it in `image`, so nothing is copied.
void PaintPageOnPaper(QImage& image, const report::Page& page, double dpi);

// The page on white paper at `zoom_percent` of its true size on a screen of
// `screen_dpi` (100 % on a 96 dpi screen: 794 x 1123 pixels for A4).
QImage RenderPage(const report::Page& page, int zoom_percent, double screen_dpi = 96.0);

} // namespace rt
