/*
 * Turns variables and getters into report field sources. Each source is a closure that holds only
 * a pointer or a getter and reads it again on each call. It wraps numbers as plain decimal text
 * and texts as they are. A bound variable must outlive every source made from it.
 */
#include "platform/report_engine/field_binding.h"

#include <array>
#include <charconv>
#include <utility>

namespace rt::report {

FieldSource BindField(const std::int16_t* variable)
{
    return [variable] { return FieldValue::number(std::to_string(*variable)); };
}

FieldSource BindField(const std::uint8_t* variable)
{
    // Casting the byte to int prints its numeric value, 0 to 255, rather than a character.
    return [variable] { return FieldValue::number(std::to_string(static_cast<int>(*variable))); };
}

FieldSource BindField(const std::int32_t* variable)
{
    return [variable] { return FieldValue::number(std::to_string(*variable)); };
}

FieldSource BindField(const double* variable)
{
    return [variable] {
        // Both 0.0 and -0.0 compare equal to 0, so either one yields "0".
        if (*variable == 0) return FieldValue::number("0"); // no "-0"
        // Fixed notation never uses an exponent; the largest double has 309
        // integer digits.
        std::array<char, 400> buffer{};
        // Fixed format without a precision gives the shortest digits that read back as the same
        // double.
        auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *variable,
                                          std::chars_format::fixed);
        // "overflow" is not decimal text, so FormatNumber shows it as the picture's '#'s.
        if (error != std::errc()) return FieldValue::number("overflow");
        return FieldValue::number(std::string(buffer.data(), end));
    };
}

FieldSource BindTextGetter(std::function<std::string()> getter)
{
    // The getter is moved into the closure, so the source owns it and calls it again on each
    // print.
    return [getter = std::move(getter)] { return FieldValue::string(getter()); };
}

FieldSource BindNumberGetter(std::function<std::string()> getter)
{
    return [getter = std::move(getter)] { return FieldValue::number(getter()); };
}

} // namespace rt::report
