#pragma once
// Display pictures: how a number or a text is shown in a control or on a
// report, and how what the user typed is turned back into a value.
//
// Picture forms:
//   numeric  N[-][0]<width>[.<places>]   'N' or 'n' (same meaning)
//            '-'  a negative value is shown with a leading minus sign
//            '0'  the integer part is filled with leading zeros up to the
//                 width; zero-filled pictures are not grouped by thousands
//            width counts every position: sign, digits, commas and point
//   string   S<width> or s<width>
// Examples: "N14.2" shows 1234567.5 as "1,234,567.50" (at most
// "999,999,999.99", exactly 14 positions); "n-14.2" shows -5 as "-5.00";
// "N04" shows 7 as "0007"; "s20" holds texts of up to 20 characters.
//
// Values travel as plain decimal text: an optional sign, digits, an optional
// '.' and more digits ("-1234.5", "20000", "0"), the form rt::Decimal and the
// money amounts print and parse. No floating point is used.
//
// The formatted text is never padded: aligning it within the control (numbers
// usually to the right) is the control's business.
//
// Rules that are easy to miss:
// - Rounding: more decimals than the picture's places are rounded half away
//   from zero, both when formatting and when parsing typed text
//   ("1.005" -> "1.01", "-0.125" -> "-0.13").
// - A negative value under a picture without '-' still shows its '-' (the
//   sign is never dropped); "N14.2" shows -5 as "-5.00".
// - A value that does not fit the width is never cut: it is shown as
//   width '#' characters. That includes the sign: "n-14.2" cannot show
//   -999,999,999.99 (15 positions).
// - Parsing accepts exactly the values that formatting can show in full.
// - An empty (or all-blank) typed number means zero.
// - Text widths count characters, not bytes, as the fixed-length text
//   variables they are bound to do: "s4" holds "café" (5 bytes of UTF-8).

#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Picture {
public:
    // Reads a picture such as "N14.2", "n-18.2", "N04" or "s255".
    // Anything else (unknown letter, missing or zero width, width above 255,
    // places that leave no room for "0.", trailing characters) is nullopt.
    static std::optional<Picture> parse(std::string_view text);

    bool is_string() const { return kind_ == Kind::String; }
    bool is_number() const { return kind_ == Kind::Number; }
    // Total positions (numbers) or the longest text (strings).
    int width() const { return width_; }
    // Decimal places of a number; 0 for strings and whole numbers.
    int places() const { return places_; }
    bool leading_zeros() const { return leading_zeros_; }
    bool minus_sign() const { return minus_sign_; }
    // Numbers are grouped by thousands with commas unless zero-filled.
    bool grouped() const { return is_number() && !leading_zeros_; }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    enum class Kind { Number, String };
    Picture() = default;

    Kind kind_ = Kind::Number;
    int width_ = 0;
    int places_ = 0;
    bool leading_zeros_ = false;
    bool minus_sign_ = false;
};

// The text a numeric picture shows for `plain` (decimal text, blanks around
// it allowed). Returns width '#' characters when the value does not fit,
// when `plain` is not decimal text (an overflow amount's "overflow" too), or
// when the picture is a string picture.
// Examples with "N14.2": "1234.5" -> "1,234.50", "0" -> "0.00",
// "-5" -> "-5.00", "1000000000" -> "##############".
std::string FormatNumber(const Picture& picture, std::string_view plain);

// What the user typed, turned into plain decimal text with exactly the
// picture's places ("20,000.5" -> "20000.50" under "N14.2"; "7" -> "7" under
// "N3"). Allowed: blanks around the text, one '-' before or after the number
// (blanks between sign and number too), commas between thousands groups of
// the integer part ("1,234", not "1,23"). An empty or all-blank text means 0.
// nullopt for anything else, for a string picture, and for a value the
// picture cannot show (too many integer digits, also after rounding).
std::optional<std::string> ParseNumber(const Picture& picture, std::string_view shown);

// The text a string picture shows for a text variable: the text without its
// trailing blanks (the padding of a fixed-length text). A text still longer
// than the width, or a numeric picture, gives width '#' characters.
std::string FormatString(const Picture& picture, std::string_view text);

// What the user typed into a text field: the text without trailing blanks
// when it has at most width characters; a longer text is refused (nullopt),
// never cut. nullopt for a numeric picture.
std::optional<std::string> ParseString(const Picture& picture, std::string_view typed);

} // namespace rt
