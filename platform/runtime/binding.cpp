// Reading and writing bound variables as plain decimal text.

#include "platform/runtime/binding.h"

#include <limits>

namespace rt {

namespace {

// The whole-number part of plain decimal text, when the type can hold it;
// a number outside the type's range is refused and the variable keeps its value.
template <class Integer>
bool WriteWhole(void* address, std::string_view text)
{
    // Parsing fails on text that is not plain decimal; an overflowed value is refused as well, so
    // the variable keeps its value.
    std::optional<Decimal> value = Decimal::parse(text);
    if (!value || value->overflow()) return false;
    // The fraction is dropped toward zero, so 7.9 becomes 7 and -0.5 becomes 0; scaled() still
    // carries kFractionDigits fraction digits, which the division by 10 to that power strips to
    // give the whole number.
    Decimal::Integer whole = value->cut_toward_zero(0).scaled();
    Decimal::Integer scale = 1;
    for (int i = 0; i < Decimal::kFractionDigits; ++i) scale *= 10;
    whole /= scale;
    // The range test is done in the wide Decimal::Integer before narrowing, so for uint8_t the
    // values 256 and -1 are refused rather than wrapped.
    if (whole < Decimal::Integer(std::numeric_limits<Integer>::min()) ||
        whole > Decimal::Integer(std::numeric_limits<Integer>::max()))
        return false;
    *static_cast<Integer*>(address) = static_cast<Integer>(static_cast<long long>(whole));
    return true;
}

template <class Integer>
std::optional<std::string> ReadWhole(const void* address)
{
    // Every integer kind is widened to long long and printed as plain decimal digits, for example
    // -12 for an int16_t.
    return std::to_string(static_cast<long long>(*static_cast<const Integer*>(address)));
}

template <class M>
Binding BindMoney(M* variable)
{
    return Binding(
        ValueKind::Money, variable,
        [](const void* address) -> std::optional<std::string> {
            const M& m = *static_cast<const M*>(address);
            // An overflowed amount reads as nullopt, which the display shows as '#'s.
            if (m.overflow()) return std::nullopt;
            return m.to_plain_string();
        },
        [](void* address, std::string_view text) {
            std::optional<Decimal> value = Decimal::parse(text);
            if (!value) return false;
            // The parsed value is converted into the money type; an amount that does not fit is
            // refused before the variable is touched.
            M m = M::from_decimal(*value);
            if (m.overflow()) return false;
            *static_cast<M*>(address) = m;
            return true;
        });
}

} // namespace

Binding Bind(std::uint8_t* variable)
{
    return Binding(ValueKind::Byte, variable, ReadWhole<std::uint8_t>, WriteWhole<std::uint8_t>);
}

Binding Bind(std::int16_t* variable)
{
    return Binding(ValueKind::Short, variable, ReadWhole<std::int16_t>, WriteWhole<std::int16_t>);
}

Binding Bind(std::int32_t* variable)
{
    return Binding(ValueKind::Long, variable, ReadWhole<std::int32_t>, WriteWhole<std::int32_t>);
}

Binding Bind(double* variable)
{
    return Binding(
        ValueKind::Real, variable,
        [](const void* address) -> std::optional<std::string> {
            // A double whose decimal form overflows reads as nullopt, the same as overflowed
            // money.
            Decimal d = Decimal::from_double(*static_cast<const double*>(address));
            if (d.overflow()) return std::nullopt;
            return d.to_plain_string();
        },
        [](void* address, std::string_view text) {
            std::optional<Decimal> value = Decimal::parse(text);
            // Overflowed text is refused; otherwise the parsed decimal is stored as a double
            // through to_double.
            if (!value || value->overflow()) return false;
            *static_cast<double*>(address) = value->to_double();
            return true;
        });
}

// Both money widths share one template, so they read and write the same way.
Binding Bind(Money11* variable) { return BindMoney(variable); }
Binding Bind(Money13* variable) { return BindMoney(variable); }

} // namespace rt
