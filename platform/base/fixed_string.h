#pragma once
// A blank-padded text of fixed length, the runtime's STRING(n).
// Assigning a longer text cuts it at n characters; a shorter one is padded
// with blanks. Example: FixedString<4> holding "M" is "M   "; trimmed() is "M".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

template <std::size_t N>
class FixedString {
public:
    static constexpr std::size_t capacity = N;

    FixedString() { fill_blanks(); }
    FixedString(std::string_view text) { assign(text); } // NOLINT: texts convert freely

    void assign(std::string_view text)
    {
        std::size_t n = text.size() < N ? text.size() : N;
        for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
        for (std::size_t i = n; i < N; ++i) chars_[i] = ' ';
    }
    FixedString& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    void fill_blanks() { chars_.fill(' '); }

    // The whole text, padding included (always N characters).
    std::string_view view() const { return std::string_view(chars_.data(), N); }
    std::string str() const { return std::string(view()); }
    // The text without trailing blanks.
    std::string trimmed() const
    {
        std::string_view v = view();
        std::size_t end = v.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string() : std::string(v.substr(0, end + 1));
    }
    bool is_blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }

    char* data() { return chars_.data(); }
    const char* data() const { return chars_.data(); }

    friend bool operator==(const FixedString& a, const FixedString& b) { return a.chars_ == b.chars_; }

private:
    std::array<char, N> chars_;
};

} // namespace rt
