/*
 * Picks colours by their relative luminance, the sRGB measure that accessibility guidelines use.
 * WindowPalette keeps the application's palette and a light palette built from it in static
 * storage and rebuilds both only when the application palette's cache key changes, so the same
 * QPalette objects are returned until the scheme changes.
 */
#include "backends/qt/colours.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QStyle>

namespace rt::qt {

namespace {

double Channel(int value)
{
    const double c = value / 255.0;
    // Turns an 8-bit sRGB channel into linear light: 0 gives 0, 255 gives 1, and values up to
    // about 10 (0.04045 × 255) lie on the straight segment.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

// Dark text on light backgrounds, where the window's texts are written.
bool IsLight(const QPalette& palette)
{
    // All three background and text pairs must be light on dark text; a scheme whose buttons alone
    // are dark is not light.
    return Luminance(palette.color(QPalette::Window)) > Luminance(palette.color(QPalette::WindowText)) &&
           Luminance(palette.color(QPalette::Base)) > Luminance(palette.color(QPalette::Text)) &&
           Luminance(palette.color(QPalette::Button)) > Luminance(palette.color(QPalette::ButtonText));
}

QPalette LightPalette(const QPalette& scheme)
{
    QPalette light = scheme;
    // If the style's standard palette is still not light, the palette is built from a light gray
    // button colour and a white window.
    if (!IsLight(light) && QApplication::style()) light = QApplication::style()->standardPalette();
    if (!IsLight(light)) light = QPalette(QColor(239, 239, 239), QColor(Qt::white));
    light.setColor(QPalette::Window, Qt::white);
    return light;
}

} // namespace

const QPalette& WindowPalette(bool gray)
{
    static QPalette scheme;
    static QPalette light;
    static bool built = false;
    const QPalette now = QApplication::palette();
    if (!built || now.cacheKey() != scheme.cacheKey()) {
        scheme = now;
        light = LightPalette(now);
        built = true;
    }
    return gray ? scheme : light;
}

QColor TextColourOn(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 offsets keep the ratio finite: black (0) against white (1) gives 1.05 / 0.05 = 21,
    // and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace rt::qt
