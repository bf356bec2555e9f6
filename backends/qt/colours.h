#pragma once
// Colours that stay readable under any colour scheme. A window description
// fixes some backgrounds (a white window, light panels, white entries) and
// some text colours; the desktop's scheme gives the rest. A dark scheme's
// light text on one of our light backgrounds would be unreadable, so a
// colour the backend sets always comes with its partner:
//   - a window that is not gray is white, and takes a whole light palette
//     with it (the scheme's own when it is light, else the style's standard
//     light palette), so its texts, buttons, lists and entries look as the
//     window was made to look;
//   - a gray window (the scheme's button face) takes the scheme as it is;
//   - a control with a background of its own and no text colour of its own
//     writes in black or white, whichever stands out more from it.

#include <QColor>
#include <QPalette>

namespace rt::qt {

// The palette of a window: `gray` one with the scheme's, a white one with a
// light palette. Built once for each scheme and shared, so the style's
// caches keyed on the palette serve every window.
const QPalette& WindowPalette(bool gray);

// Black or white: the one with the higher contrast on `background`.
QColor TextColourOn(const QColor& background);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white), by their relative luminance (as accessibility guidelines measure
// it; 4.5 is the least for normal text).
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace rt::qt
