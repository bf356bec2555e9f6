#pragma once
// The data a report is made of: lengths, colours, fonts, the controls of a
// band, the bands of a layout, and the pages the engine produces.
//
// Every length is in 1/1000 inch ("mil") on the paper: A4 portrait is
// 8268 x 11693. A page is an ordered list of drawing items; whoever draws it
// (the preview canvas, a printer, a PDF file) draws exactly those items, so
// what is printed is what was previewed.
//
// The engine's names live in rt::report: its Rect, Font, Alignment and
// ControlKind are the paper's (in mil, points), apart from the window
// runtime's of the same names in rt (platform/runtime/description.h), and
// both may be used in one file. Color is the one type the two share.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/color.h"

namespace rt::report {

inline constexpr int kMilPerInch = 1000;
inline constexpr int kA4WidthMil = 8268;
inline constexpr int kA4HeightMil = 11693;
// A control width or height that follows the content.
inline constexpr int kAutoSize = -1;

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

enum class FontWeight { Regular, Bold };
enum class FontStyle { Upright, Italic };

struct Font {
    std::string name = "Arial";
    int size = 10; // points
    FontWeight weight = FontWeight::Regular;
    FontStyle style = FontStyle::Upright;

    bool bold() const { return weight == FontWeight::Bold; }
    bool italic() const { return style == FontStyle::Italic; }
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Alignment { Left, Center, Right };

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What a field shows, read at the moment its band prints: a number as plain
// decimal text ("-1234.5"), or a text.
struct FieldValue {
    enum class Kind { Number, Text };
    Kind kind = Kind::Text;
    std::string text;

    static FieldValue number(std::string plain) { return {Kind::Number, std::move(plain)}; }
    static FieldValue string(std::string value) { return {Kind::Text, std::move(value)}; }
};

// Where a field takes its value from (see field_binding.h for the usual
// bindings to variables).
using FieldSource = std::function<FieldValue()>;

enum class ControlKind {
    Text,  // constant text
    Field, // a bound variable shown through its picture
    Box,   // a rectangle, filled and/or with a border
    Line,  // a straight rule from (x, y) to (x + width, y + height)
};

struct ReportControl {
    std::string name; // as the layout names it: "?RPTMEM:SALARY"
    ControlKind kind = ControlKind::Text;
    // Relative to the top-left corner of the band. Texts and fields may use
    // kAutoSize for width and height.
    Rect position;
    std::optional<Font> font; // empty: the report's default font
    Alignment alignment = Alignment::Left;
    std::string text;    // Text: the constant text
    std::string picture; // Field: "n-18.2", "s255", ...
    FieldSource source;  // Field: the bound variable
    std::optional<Color> fill; // Box: empty means not filled
    Color border = kBlack;     // Box border, Line colour
    int line_width = 1;        // in mil; 0 means no border (boxes)
};

// Shorthands for building controls; set `font` afterwards when it is not the
// report's default.
ReportControl TextControl(std::string name, Rect position, std::string text, Alignment alignment = Alignment::Left);
ReportControl FieldControl(std::string name, Rect position, std::string picture, FieldSource source,
                           Alignment alignment = Alignment::Left);
ReportControl BoxControl(std::string name, Rect position, std::optional<Color> fill, Color border, int line_width);
ReportControl LineControl(std::string name, Rect position, Color colour = kBlack, int line_width = 1);

enum class BandKind { PageHeader, Detail, PageFooter };

struct Band {
    std::string name; // "?DETAIL"
    BandKind kind = BandKind::Detail;
    // Page header and footer: position and size on the page. Detail bands
    // print in the body area, so only their height matters for placing them.
    Rect position;
    std::vector<ReportControl> controls;
};

struct ReportLayout {
    std::string name;
    int paper_width = kA4WidthMil;
    int paper_height = kA4HeightMil;
    Font default_font;
    Rect body; // on the page: where detail bands print, one below the other
    std::optional<Band> page_header;
    std::vector<Band> details;
    std::optional<Band> page_footer;
};

// One drawing item of a page; every position is on the page, sizes resolved.
enum class DrawKind { Text, Box, Line };

struct DrawItem {
    DrawKind kind = DrawKind::Text;
    std::string name; // the control it came from
    Rect rect;        // Line: from (x, y) to (right(), bottom())
    std::string text; // Text: UTF-8, exactly as shown
    Font font;
    Alignment alignment = Alignment::Left;
    std::optional<Color> fill; // Box
    Color border = kBlack;     // Box border, Line colour
    int line_width = 0;        // Box border and Line, in mil (0: no border)
};

struct Page {
    int width = kA4WidthMil;
    int height = kA4HeightMil;
    std::vector<DrawItem> items;
};

} // namespace rt::report
