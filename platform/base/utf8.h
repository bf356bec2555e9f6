#pragma once
// Characters of UTF-8 text, for the fixed-length texts and the text
// pictures, whose lengths count characters, not bytes.

#include <cstddef>
#include <string_view>

namespace rt {

// Texts are UTF-8. A character is one well-formed UTF-8 sequence (one to
// four bytes); any other byte counts as one character of its own, so every
// text has a length and can be cut anywhere without splitting a character.
// Example: "café" is 4 characters in 5 bytes.
inline constexpr std::size_t kMostBytesPerCharacter = 4;

// The bytes of the character that starts at `at` (1 to 4; 0 at the end).
inline std::size_t CharacterBytes(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (next < 0x80 || next > 0xBF) return 1;
    }
    return length;
}

// The number of characters in `text` ("café" -> 4).
inline std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) ++count;
    return count;
}

// The bytes taken by the first `characters` characters of `text` (all of
// it when it is shorter): FirstCharactersBytes("café!", 4) is 5.
inline std::size_t FirstCharactersBytes(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < text.size(); ++n) at += CharacterBytes(text, at);
    return at;
}

} // namespace rt
