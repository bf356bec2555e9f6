// Reading and writing bound variables as plain decimal text.

#include "platform/runtime/binding.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace rt {

namespace {

// The whole-number part of plain decimal text reduced modulo 2^bits into the
// two's-complement range of a signed type, or the unsigned range.
template <class Integer>
bool WriteWhole(void* address, std::string_view text)
{
    std::optional<Decimal> value = Decimal::parse(text);
    if (!value || value->overflow()) return false;
    Decimal::Integer whole = value->cut_toward_zero(0).scaled();
    Decimal::Integer scale = 1;
    for (int i = 0; i < Decimal::kFractionDigits; ++i) scale *= 10;
    whole /= scale;
    constexpr int bits = static_cast<int>(sizeof(Integer) * 8);
    Decimal::Integer modulus = Decimal::Integer(1) << bits;
    Decimal::Integer reduced = whole % modulus;
    if (reduced < 0) reduced += modulus;
    // `reduced` is now 0 .. 2^bits - 1: the bit pattern of the result.
    unsigned long long pattern = static_cast<unsigned long long>(reduced);
    Integer result;
    if constexpr (sizeof(Integer) == 1) {
        result = static_cast<Integer>(static_cast<std::uint8_t>(pattern));
    } else if constexpr (sizeof(Integer) == 2) {
        std::uint16_t u = static_cast<std::uint16_t>(pattern);
        std::memcpy(&result, &u, sizeof result);
    } else {
        std::uint32_t u = static_cast<std::uint32_t>(pattern);
        std::memcpy(&result, &u, sizeof result);
    }
    *static_cast<Integer*>(address) = result;
    return true;
}

template <class Integer>
std::optional<std::string> ReadWhole(const void* address)
{
    return std::to_string(static_cast<long long>(*static_cast<const Integer*>(address)));
}

template <class M>
Binding BindMoney(M* variable)
{
    return Binding(
        ValueKind::Money, variable,
        [](const void* address) -> std::optional<std::string> {
            const M& m = *static_cast<const M*>(address);
            if (m.overflow()) return std::nullopt;
            return m.to_plain_string();
        },
        [](void* address, std::string_view text) {
            std::optional<Decimal> value = Decimal::parse(text);
            if (!value) return false;
            M m = M::from_decimal(*value);
            if (m.overflow()) return false;
            *static_cast<M*>(address) = m;
            return true;
        });
}

} // namespace

namespace detail {

std::optional<std::string> ReadFixedText(const void* address, std::size_t size)
{
    return std::string(static_cast<const char*>(address), size);
}

} // namespace detail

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
            Decimal d = Decimal::from_double(*static_cast<const double*>(address));
            if (d.overflow()) return std::nullopt;
            return d.to_plain_string();
        },
        [](void* address, std::string_view text) {
            std::optional<Decimal> value = Decimal::parse(text);
            if (!value || value->overflow()) return false;
            *static_cast<double*>(address) = value->to_double();
            return true;
        });
}

Binding Bind(Money11* variable) { return BindMoney(variable); }
Binding Bind(Money13* variable) { return BindMoney(variable); }

VariableTable::VariableTable(std::vector<NamedBinding> variables)
{
    variables_.reserve(variables.size());
    for (NamedBinding& variable : variables) add(std::move(variable));
}

void VariableTable::add(NamedBinding variable)
{
    if (find(variable.name) != nullptr) throw std::invalid_argument("variable " + variable.name + " given twice");
    variables_.push_back(std::move(variable));
}

const Binding* VariableTable::find(std::string_view name) const
{
    for (const NamedBinding& variable : variables_)
        if (variable.name == name) return &variable.binding;
    return nullptr;
}

std::string VariableTable::ElementName(std::string_view name, std::size_t number)
{
    return std::string(name) + "[" + std::to_string(number) + "]";
}

} // namespace rt
