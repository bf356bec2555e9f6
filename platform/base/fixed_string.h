#pragma once
// A blank-padded text of fixed length, the runtime's STRING(n): n characters
// of UTF-8 text (platform/base/utf8.h says what a character is). Assigning a
// longer text cuts it at n characters; a shorter one is padded with blanks.
// Example: FixedString<4> holding "M" is "M   "; trimmed() is "M". Holding
// "café au lait" it is "café": 4 characters, 5 bytes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/base/utf8.h"

namespace rt {

template <std::size_t N>
class FixedString {
public:
    static constexpr std::size_t capacity = N; // in characters

    FixedString() { fill_blanks(); }
    FixedString(std::string_view text) { assign(text); } // NOLINT: texts convert freely

    void assign(std::string_view text)
    {
        const std::size_t bytes = FirstCharactersBytes(text, N);
        const std::size_t characters = CharacterCount(text.substr(0, bytes));
        chars_.fill(' ');
        for (std::size_t i = 0; i < bytes; ++i) chars_[i] = text[i];
        size_ = bytes + (N - characters);
    }
    FixedString& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    void fill_blanks()
    {
        chars_.fill(' ');
        size_ = N;
    }

    // The whole text, padding included (always N characters).
    std::string_view view() const { return std::string_view(chars_.data(), size_); }
    std::string str() const { return std::string(view()); }
    // The text without trailing blanks.
    std::string trimmed() const { return TrimRightBlanks(view()); }
    bool is_blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }

    friend bool operator==(const FixedString& a, const FixedString& b) { return a.view() == b.view(); }

private:
    std::array<char, N * kMostBytesPerCharacter> chars_;
    std::size_t size_ = N; // bytes of view()
};

} // namespace rt
