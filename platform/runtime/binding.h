#pragma once
// A binding ties a control to one variable of the program. The runtime reads
// the variable to show it (through the control's picture) and writes it when
// a field is completed, a spin steps or a list choice is made.
//
// Numbers travel as plain decimal text ("-1234.5"); texts as themselves.
// Kinds of variables and how a store converts (never undefined behaviour):
//   uint8_t (BYTE), int16_t (SHORT), int32_t (LONG): the value's fraction is
//     cut toward zero; a whole number outside the type's range is refused
//     (the store fails, the variable is unchanged), never wrapped around.
//     Examples for BYTE: 255 -> 255, 7.9 -> 7, -0.5 -> 0; 256, 300 and -1 are refused.
//   double (REAL): the nearest double. Read back with 15 significant digits,
//     so 0.1 shows as 0.1.
//   rt::FixedString<N> (STRING(n)): cut at N characters (not bytes: "é" is
//     one character), blank-padded.
//   rt::Money11, rt::Money13: rounded half away from zero to 2 places; a value
//     that does not fit is refused (the store fails, the variable is unchanged).
//
//     std::uint8_t dependants = 0;
//     rt::FixedString<1> period_type;
//     rt::Window window(kDescription, {rt::Bind(&dependants), rt::Bind(&period_type)});

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"

namespace rt {

enum class ValueKind { Byte, Short, Long, Real, Money, Text };

class Binding {
public:
    // Reads the variable: plain decimal text for numbers, the text itself
    // (padding included) for texts; nullopt when it holds a value that
    // cannot be shown (an overflowed money amount shows as '#'s).
    using ReadFunction = std::optional<std::string> (*)(const void* address);
    // Writes plain decimal text (numbers) or text; false when the value does
    // not fit the variable, which then keeps its value.
    using WriteFunction = bool (*)(void* address, std::string_view value);

    Binding(ValueKind kind, void* address, ReadFunction reader, WriteFunction writer,
            std::size_t text_capacity = 0)
        : kind_(kind), address_(address), read_(reader), write_(writer), capacity_(text_capacity)
    {
    }

    ValueKind kind() const { return kind_; }
    bool is_number() const { return kind_ != ValueKind::Text; }
    const void* address() const { return address_; }
    // The characters a text variable holds (0 for numbers).
    std::size_t text_capacity() const { return capacity_; }

    std::optional<std::string> read() const { return read_(address_); }
    bool write(std::string_view value) const { return write_(address_, value); }

private:
    ValueKind kind_;
    void* address_;
    ReadFunction read_;
    WriteFunction write_;
    std::size_t capacity_;
};

Binding Bind(std::uint8_t* variable);
Binding Bind(std::int16_t* variable);
Binding Bind(std::int32_t* variable);
Binding Bind(double* variable);
Binding Bind(Money11* variable);
Binding Bind(Money13* variable);

template <std::size_t N>
Binding Bind(FixedString<N>* variable)
{
    return Binding(
        ValueKind::Text, variable,
        [](const void* address) {
            return std::optional<std::string>(static_cast<const FixedString<N>*>(address)->str());
        },
        [](void* address, std::string_view text) {
            static_cast<FixedString<N>*>(address)->assign(text);
            return true;
        },
        N);
}

} // namespace rt
