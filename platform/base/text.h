#pragma once
// Small text helpers shared by the runtime and its tools.

#include <cctype>
#include <string>
#include <string_view>

namespace rt {

// The text with every ASCII letter in lower case ("Weekly" -> "weekly").
inline std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The text without blanks at its end.
inline std::string TrimRightBlanks(std::string_view text)
{
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The text without blanks at either end ("  12 " -> "12").
inline std::string TrimBlanks(std::string_view text)
{
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

} // namespace rt
