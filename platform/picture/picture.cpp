#include "platform/picture/picture.h"
#include "platform/base/utf8.h"

#include <cstddef>

namespace rt {
namespace {

constexpr int kMaxWidth = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Reads a run of digits at the front of `text` as a width or a number of
// places; nullopt when there is none or it exceeds kMaxWidth.
std::optional<int> TakeNumber(std::string_view& text)
{
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    int value = 0;
    while (!text.empty() && IsDigit(text.front())) {
        value = value * 10 + (text.front() - '0');
        if (value > kMaxWidth) return std::nullopt;
        text.remove_prefix(1);
    }
    return value;
}

// A decimal value as its digits. Example: -1234.5 is negative = true,
// integer = "1234", fraction = "5".
struct DecimalDigits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

// Rounds half away from zero to `places` fraction digits, pads the fraction
// with zeros to exactly `places`, drops leading zeros of the integer part
// (keeping one "0") and clears the sign of a zero.
void RoundHalfAway(DecimalDigits& value, int places)
{
    const auto wanted = static_cast<std::size_t>(places);
    if (value.fraction.size() > wanted) {
        const bool round_up = value.fraction[wanted] >= '5';
        value.fraction.resize(wanted);
        if (round_up) {
            // Add one unit in the last kept place, carrying leftwards through
            // the fraction into the integer part.
            std::string digits = value.integer + value.fraction;
            std::size_t i = digits.size();
            bool carry = true;
            while (carry && i > 0) {
                --i;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    carry = false;
                }
            }
            if (carry) digits.insert(digits.begin(), '1');
            value.integer = digits.substr(0, digits.size() - wanted);
            value.fraction = digits.substr(digits.size() - wanted);
        }
    }
    value.fraction.append(wanted - value.fraction.size(), '0');

    const std::size_t first = value.integer.find_first_not_of('0');
    value.integer = first == std::string::npos ? "0" : value.integer.substr(first);

    if (value.integer == "0" && value.fraction.find_first_not_of('0') == std::string::npos) {
        value.negative = false;
    }
}

// Plain decimal text: optional '-' or '+', digits, optional '.' and digits,
// with at least one digit. Blanks around it are allowed.
std::optional<DecimalDigits> ReadPlain(std::string_view plain)
{
    plain = TrimBlanks(plain);
    DecimalDigits value;
    if (!plain.empty() && (plain.front() == '-' || plain.front() == '+')) {
        value.negative = plain.front() == '-';
        plain.remove_prefix(1);
    }
    bool seen_point = false;
    for (char c : plain) {
        if (IsDigit(c)) {
            (seen_point ? value.fraction : value.integer).push_back(c);
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            return std::nullopt;
        }
    }
    if (value.integer.empty() && value.fraction.empty()) return std::nullopt;
    return value;
}

// Inserts a comma between thousands groups: "1234567" -> "1,234,567".
std::string GroupThousands(const std::string& digits)
{
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

// The shown text of a rounded value, or nullopt when it needs more than the
// picture's width.
std::optional<std::string> Render(const Picture& picture, const DecimalDigits& value)
{
    const std::string sign = value.negative ? "-" : "";
    std::string fraction_part = picture.places() > 0 ? "." + value.fraction : "";
    std::string integer_part = picture.grouped() ? GroupThousands(value.integer) : value.integer;

    const std::size_t width = static_cast<std::size_t>(picture.width());
    std::size_t used = sign.size() + integer_part.size() + fraction_part.size();
    if (used > width) return std::nullopt;
    if (picture.leading_zeros()) integer_part.insert(0, width - used, '0');
    return sign + integer_part + fraction_part;
}

std::string Overflow(const Picture& picture)
{
    return std::string(static_cast<std::size_t>(picture.width()), '#');
}

// The integer part of typed text: digits, optionally with commas between
// groups of three ("1,234,567"); a first group of 1 to 3 digits.
std::optional<std::string> ReadTypedInteger(std::string_view text)
{
    if (text.find(',') == std::string_view::npos) {
        for (char c : text) {
            if (!IsDigit(c)) return std::nullopt;
        }
        return std::string(text);
    }
    std::string digits;
    std::size_t group_start = 0;
    bool first_group = true;
    while (true) {
        const std::size_t comma = text.find(',', group_start);
        const std::string_view group = text.substr(group_start, comma == std::string_view::npos
                                                                    ? std::string_view::npos
                                                                    : comma - group_start);
        const bool size_ok = first_group ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
        if (!size_ok) return std::nullopt;
        for (char c : group) {
            if (!IsDigit(c)) return std::nullopt;
        }
        digits.append(group);
        if (comma == std::string_view::npos) break;
        group_start = comma + 1;
        first_group = false;
    }
    return digits;
}

} // namespace

std::optional<Picture> Picture::parse(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    Picture picture;
    const char letter = text.front();
    text.remove_prefix(1);

    if (letter == 's' || letter == 'S') {
        picture.kind_ = Kind::String;
        std::optional<int> width = TakeNumber(text);
        if (!width || *width == 0 || !text.empty()) return std::nullopt;
        picture.width_ = *width;
        return picture;
    }
    if (letter != 'n' && letter != 'N') return std::nullopt;

    picture.kind_ = Kind::Number;
    if (!text.empty() && text.front() == '-') {
        picture.minus_sign_ = true;
        text.remove_prefix(1);
    }
    // A '0' directly before the width is the zero-fill flag ("N04"); a width
    // itself never starts with 0.
    if (!text.empty() && text.front() == '0') {
        picture.leading_zeros_ = true;
        text.remove_prefix(1);
    }
    std::optional<int> width = TakeNumber(text);
    if (!width || *width == 0) return std::nullopt;
    picture.width_ = *width;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        std::optional<int> places = TakeNumber(text);
        if (!places) return std::nullopt;
        picture.places_ = *places;
        // Room for at least "0." and the places.
        if (picture.places_ > 0 && picture.width_ < picture.places_ + 2) return std::nullopt;
    }
    if (!text.empty()) return std::nullopt;
    return picture;
}

std::string FormatNumber(const Picture& picture, std::string_view plain)
{
    if (!picture.is_number()) return Overflow(picture);
    std::optional<DecimalDigits> value = ReadPlain(plain);
    if (!value) return Overflow(picture);
    RoundHalfAway(*value, picture.places());
    std::optional<std::string> shown = Render(picture, *value);
    return shown ? *shown : Overflow(picture);
}

std::optional<std::string> ParseNumber(const Picture& picture, std::string_view shown)
{
    if (!picture.is_number()) return std::nullopt;
    std::string_view text = TrimBlanks(shown);

    DecimalDigits value;
    if (!text.empty() && text.front() == '-') {
        value.negative = true;
        text = TrimBlanks(text.substr(1));
    } else if (!text.empty() && text.back() == '-') {
        value.negative = true;
        text = TrimBlanks(text.substr(0, text.size() - 1));
    }

    if (text.empty() && !value.negative) {
        value.integer = "0"; // an empty number field holds zero
    } else {
        const std::size_t point = text.find('.');
        const std::string_view integer_text = text.substr(0, point);
        const std::string_view fraction_text =
            point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
        std::optional<std::string> integer = ReadTypedInteger(integer_text);
        if (!integer) return std::nullopt;
        for (char c : fraction_text) {
            if (!IsDigit(c)) return std::nullopt; // a second point, a comma, junk
        }
        if (integer->empty() && fraction_text.empty()) return std::nullopt;
        value.integer = *integer;
        value.fraction = std::string(fraction_text);
    }

    RoundHalfAway(value, picture.places());
    if (!Render(picture, value)) return std::nullopt;

    std::string plain = value.negative ? "-" : "";
    plain += value.integer;
    if (picture.places() > 0) plain += "." + value.fraction;
    return plain;
}

std::string FormatString(const Picture& picture, std::string_view text)
{
    if (!picture.is_string()) return Overflow(picture);
    const std::size_t end = text.find_last_not_of(' ');
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    if (CharacterCount(text) > static_cast<std::size_t>(picture.width())) return Overflow(picture);
    return std::string(text);
}

std::optional<std::string> ParseString(const Picture& picture, std::string_view typed)
{
    if (!picture.is_string()) return std::nullopt;
    const std::size_t end = typed.find_last_not_of(' ');
    typed = end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1);
    if (CharacterCount(typed) > static_cast<std::size_t>(picture.width())) return std::nullopt;
    return std::string(typed);
}

} // namespace rt
