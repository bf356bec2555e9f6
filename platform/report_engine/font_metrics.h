#pragma once
// Fixed text metrics for laying out reports without a toolkit: the advance
// widths and line height of Arial, which Liberation Sans (the font "Arial"
// resolves to on Linux) shares glyph for glyph. Every font name is measured
// with these metrics; italic shares the upright widths, as it does in Arial.
//
// Fixed metrics keep a report's layout the same with or without a display
// (headless tests, preview, printer): the drawing layer places text in the
// rectangles computed here and aligns it there.
//
// Worked example: a digit is 1139/2048 em; at 10 pt (10/72 inch) that is
// 77.2 mil, so the 18 positions of the picture "n-18.2" take 1390 mil.

#include <string_view>

#include "platform/report_engine/report_types.h"

namespace rt {
class Picture;
}

namespace rt::report {

// Width of a UTF-8 text in the font, in mil (rounded to the nearest mil).
// Characters outside Latin-1 are measured as a digit.
int TextWidthMil(const Font& font, std::string_view text);

// Height of one line of text (ascent plus descent), in mil: 155 for 10 pt.
int LineHeightMil(const Font& font);

// Width that a picture reserves: numeric pictures take their positions times
// the width of a digit; text pictures their width times the font's average
// character width (the letter-frequency weighted mean of the lowercase
// letters and the blank).
int PictureWidthMil(const Picture& picture, const Font& font);

} // namespace rt::report
