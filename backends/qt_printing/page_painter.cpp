/*
 * Paints a report page's draw items (texts, boxes and lines) with a QPainter at a chosen
 * resolution, and renders a whole page into a white image for a zoom level. Item rectangles are in
 * report units of kMilPerInch per inch; ToDevice scales them by dpi / kMilPerInch and shifts them
 * by an origin. PaintPage draws the items in the page's order, so a later item covers an earlier
 * one. RenderPage turns zoom and screen dpi into a dpi, sizes the image with PagePixelSize, and
 * PaintPageOnPaper fills and paints it.
 */
#include "backends/qt_printing/page_painter.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringDecoder>

namespace rt {
namespace {

using report::Alignment;
using report::DrawItem;
using report::DrawKind;
using report::Font;
using report::kMilPerInch;
using report::Page;
using report::Rect;

QColor ToQColor(Color c)
{
    return QColor(c.red, c.green, c.blue);
}

// With a dpi equal to kMilPerInch the scale is 1, and report units map one to one onto device
// pixels.
QRectF ToDevice(const Rect& r, double dpi, QPointF origin)
{
    double scale = dpi / kMilPerInch;
    return QRectF(origin.x() + r.x * scale, origin.y() + r.y * scale, r.width * scale, r.height * scale);
}

// A font of `font.size` points at `dpi`, whatever the device's own dpi.
QFont ToQFont(const Font& font, double dpi, const QPaintDevice& device)
{
    QFont f(QString::fromStdString(font.name));
    int device_dpi = device.logicalDpiY();
    // The point size is scaled by dpi / device dpi: a 10 pt font painted at 192 dpi on a 96 dpi
    // device gets 20 pt. A device reporting no dpi keeps the plain size.
    f.setPointSizeF(device_dpi > 0 ? font.size * dpi / device_dpi : font.size);
    f.setBold(font.bold());
    f.setItalic(font.italic());
    // Unhinted glyphs keep the font's own advance widths at every size, so
    // text fills its rectangle the same way on screen and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Texts are UTF-8; one that is not is taken as Latin-1, as the report
// engine measured it.
QString ToQString(const std::string& text)
{
    // Stateless, so hasError reflects only this one text and no state carried over from another
    // decode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) return decoded;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A pen of `width_mil`, never thinner than one device pixel.
QPen PenFor(Color colour, int width_mil, double dpi)
{
    QPen pen(ToQColor(colour));
    // A border thinner than a pixel at this dpi, such as 0.3 pixel, is drawn 1 pixel wide so it
    // does not vanish.
    pen.setWidthF(std::max(1.0, width_mil * dpi / kMilPerInch));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void DrawText(QPainter& painter, const DrawItem& item, double dpi, QPointF origin)
{
    if (item.text.empty()) return;
    QRectF rect = ToDevice(item.rect, dpi, origin);
    painter.setFont(ToQFont(item.font, dpi, *painter.device()));
    painter.setPen(Qt::black);
    int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    switch (item.alignment) {
    case Alignment::Left: flags |= Qt::AlignLeft; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
    case Alignment::Right: flags |= Qt::AlignRight; break;
    }
    // Text stays within the control's width; above and below it may reach
    // beyond a rectangle lower than the font.
    double line = painter.fontMetrics().height();
    painter.save();
    // The clip is the text rectangle widened by one line height above and below; IntersectClip
    // keeps any clip the caller already set, and restore removes this one.
    painter.setClipRect(QRectF(rect.left(), rect.top() - line, rect.width(), rect.height() + 2 * line),
                        Qt::IntersectClip);
    painter.drawText(rect, flags, ToQString(item.text));
    painter.restore();
}

void DrawBox(QPainter& painter, const DrawItem& item, double dpi, QPointF origin)
{
    QRectF rect = ToDevice(item.rect, dpi, origin);
    // The fill is painted before the border so the border stays visible on top of it.
    if (item.fill) painter.fillRect(rect, ToQColor(*item.fill));
    if (item.line_width > 0) {
        painter.setPen(PenFor(item.border, item.line_width, dpi));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
}

void DrawLine(QPainter& painter, const DrawItem& item, double dpi, QPointF origin)
{
    QRectF rect = ToDevice(item.rect, dpi, origin);
    painter.setPen(PenFor(item.border, item.line_width, dpi));
    // The line runs from the rectangle's top-left to its bottom-right corner, so a rectangle of
    // height zero gives a horizontal line.
    painter.drawLine(rect.topLeft(), rect.bottomRight());
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, double dpi, QPointF origin)
{
    // Saving and restoring leaves the caller's pen, brush, font and clip as they were.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case DrawKind::Text: DrawText(painter, item, dpi, origin); break;
        case DrawKind::Box: DrawBox(painter, item, dpi, origin); break;
        case DrawKind::Line: DrawLine(painter, item, dpi, origin); break;
        }
    }
    painter.restore();
}

QSize PagePixelSize(const Page& page, double dpi)
{
    return QSize(static_cast<int>(std::lround(page.width * dpi / kMilPerInch)),
                 static_cast<int>(std::lround(page.height * dpi / kMilPerInch)));
}

double ZoomedDpi(int zoom_percent, double screen_dpi) { return screen_dpi * zoom_percent / 100.0; }

void PaintPageOnPaper(QImage& image, const Page& page, double dpi)
{
    // Dots per metre are dpi divided by 0.0254 metres per inch: 96 dpi gives 3780.
    const int dots_per_meter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, dpi);
}

QImage RenderPage(const Page& page, int zoom_percent, double screen_dpi)
{
    // Zero or negative values give a null image. A zoom of 150 on a 96 dpi screen paints at 144
    // dpi.
    if (zoom_percent <= 0 || screen_dpi <= 0) return QImage();
    const double dpi = ZoomedDpi(zoom_percent, screen_dpi);
    QImage image(PagePixelSize(page, dpi), QImage::Format_RGB32);
    // An image that could not be allocated is returned null and unpainted.
    if (image.isNull()) return image;
    PaintPageOnPaper(image, page, dpi);
    return image;
}

} // namespace rt
